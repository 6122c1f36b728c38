// The shapes that a highlight can have.
#pragma once

#include "core/texture.h"

namespace vistrel {

struct Microfacet {
    // From the angle, in radians, at which the highlight has fallen to half, to the parameter of `eval`.
    double (*setup)(double angle);
    MicrofacetFunction eval;
};

double eval_phong_microfacet(const Vector& normal, const Vector& to_light, const Vector& to_viewer, double parameter);

extern const Microfacet PHONG_MICROFACET;
extern const Microfacet BLINN_MICROFACET;
extern const Microfacet GAUSSIAN_MICROFACET;
extern const Microfacet REITZ_MICROFACET;
extern const Microfacet COOK_MICROFACET;

}  // namespace vistrel
