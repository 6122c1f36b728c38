// From a surface as the scene writes it to the numbers that shading needs.
#pragma once

#include "core/texture.h"
#include "expr/eval.h"
#include "expr/node.h"
#include "trace/microfacet.h"

namespace vistrel {

// An item that the scene does not give is null.
struct SurfaceSpec {
    // One way in which a surface gives off light. Without a colour of its own it takes the surface's.
    struct Component {
        Expr color = nullptr;
        Expr scale = nullptr;
    };

    Expr color;
    Expr normal;  // a vector in a special texture; the number of a modifier in a noise texture
    Component ambient, diffuse, specular, reflection, transmission;
    Expr ior;
    const Microfacet* microfacet = &PHONG_MICROFACET;
    Expr microfacet_angle;

    // Only noise textures read these.
    Expr position_fn, position_scale, lookup_fn, turbulence, octaves, frequency, phase, bump_scale;
    ColorMap color_map;
};

// For objects without a texture.
inline constexpr Surface default_surface{
    .ambient_color = splat(1),
    .ambient = 0.2,
    .diffuse_color = splat(1),
    .diffuse = 0.8,
    .specular_color = splat(1),
    .specular = 0,
    .reflect_color = splat(1),
    .reflection = 0,
    .transmit_color = splat(1),
    .transmission = 0,
    .microfacet_fn = eval_phong_microfacet,
    .microfacet_param = 1,
    .ior = 1,
};

// An item that gives the wrong kind of value is reported, and counts as absent.
Surface generate_surface(const EvalContext* context, const SurfaceSpec& spec);

// One item, or `absent`; `complaint` is printed when it gives the wrong kind of value.
Vector color_item(const EvalContext* context, const Expr& item, const Vector& absent, const char* complaint);
double scalar_item(const EvalContext* context, const Expr& item, double absent, const char* complaint);

// The parameter of the surface's microfacet distribution.
double microfacet_item(const EvalContext* context, const SurfaceSpec& spec, const char* complaint);

}  // namespace vistrel
