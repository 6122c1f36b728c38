// Colours from pictures, and from the wheel of hues.
#pragma once

#include "core/vector.h"
#include "image/picture.h"

namespace vistrel {

// A picture spans 0 to 1 both ways, from the first pixel in its file.
struct PicturePoint {
    double u, v;
};

using Projection = PicturePoint (*)(const Vector& point);

PicturePoint map_planar(const Vector& point);
PicturePoint map_cylindrical(const Vector& point);
PicturePoint map_spherical(const Vector& point);

// Black outside the picture, unless it is tiled.
Vector lookup_image_color(const Picture& picture, PicturePoint at, bool tile);

// A full hue by the direction about the y axis: red at +x, then through green by way of +z, or blue by way of -z.
Vector compute_color_wheel(const Vector& point);

}  // namespace vistrel
