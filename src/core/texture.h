// What a surface looks like at a point, and the record that decides it.
#pragma once

#include <memory>

#include "core/transform.h"
#include "core/vector.h"

namespace vistrel {

// How much of a highlight is seen. The three directions have unit length.
using MicrofacetFunction = double (*)(const Vector& normal, const Vector& to_light, const Vector& to_viewer,
                                      double parameter);

struct Surface {
    Vector ambient_color;
    double ambient;
    Vector diffuse_color;
    double diffuse;
    Vector specular_color;
    double specular;
    Vector reflect_color;
    double reflection;
    Vector transmit_color;
    double transmission;
    MicrofacetFunction microfacet_fn;
    double microfacet_param;
    double ior;
};

// The place being shaded. Each texture on the way carries the two points into its own space.
struct SurfacePoint {
    Vector world;
    Vector local;   // starts in the own space of the object
    Vector normal;  // in the world; a texture may replace it
    Vector incident;
};

enum TextureKind {
    TEX_PLAIN = 100,
    TEX_CHECKER = 101,
    TEX_SPECIAL = 103,
    TEX_HEXAGON = 104,
    TEX_RADIAL = 105,
    TEX_NOISE = 106,
};

// Never changed once built, so objects and other textures share it freely.
struct Texture {
    TextureKind kind = TEX_PLAIN;
    int depth = 1;  // levels of patterns, down to the deepest surface

    // The point is already in the texture's space. Returned by value: a reflected ray may evaluate this same
    // texture again while the result is still in use.
    Surface (*eval)(const Texture& texture, SurfacePoint& at) = nullptr;

    std::shared_ptr<const Transform> transform = nullptr;  // from the texture's space outwards; null for none
    std::shared_ptr<const void> data = nullptr;
};

using TexturePtr = std::shared_ptr<const Texture>;

template <typename Data>
const Data& data_of(const Texture& texture) {
    return *static_cast<const Data*>(texture.data.get());
}

}  // namespace vistrel
