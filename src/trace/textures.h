// The kinds of texture.
#pragma once

#include "core/texture.h"
#include "trace/surface.h"

namespace vistrel {

// Evaluation recurses through patterns within patterns. More levels than this are a scene error.
inline constexpr int MAX_TEXTURE_DEPTH = 1000;

// The same everywhere: the items are evaluated now.
Texture make_plain_texture(const SurfaceSpec& spec);

// The items are evaluated anew at every point.
Texture make_special_texture(SurfaceSpec spec);

// Coloured through a colour map by position and turbulence; the items are evaluated now.
Texture make_noise_texture(SurfaceSpec spec);

// Unit cubes.
Texture make_checker_texture(TexturePtr first, TexturePtr second);

// Hexagonal columns along y, with sides of length 1.
Texture make_hexagon_texture(TexturePtr first, TexturePtr second, TexturePtr third);

// Sectors about the y axis. The first `fraction` of each shows rings of `first`; all the rest is `second`.
struct RadialPattern {
    int sectors;
    double fraction;
    double ring_width;
    double ring_gap;
};
Texture make_radial_texture(const RadialPattern& pattern, TexturePtr first, TexturePtr second);

// Applies after the texture's earlier transforms.
void transform_texture(Texture& texture, const Transform& transform);

// Leaves the two points of `at` in some texture's space.
inline Surface eval_texture(const Texture& texture, SurfacePoint& at) {
    if (texture.transform) {
        at.world = untransform_point(at.world, *texture.transform);
        at.local = untransform_point(at.local, *texture.transform);
    }
    return texture.eval(texture, at);
}

}  // namespace vistrel
