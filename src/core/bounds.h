// Axis-aligned bounding boxes.
#pragma once

#include <array>
#include <span>

#include "core/transform.h"
#include "core/vector.h"

namespace vistrel {

struct BoundingBox {
    Vector corner;  // the lowest x, y and z
    Vector extent;  // never negative

    constexpr Vector far_corner() const { return corner + extent; }
    constexpr bool operator==(const BoundingBox&) const = default;
};

// Stands for all of space: it holds every other box, and no transform changes it.
inline constexpr BoundingBox UNBOUNDED{splat(-500000), splat(1000000)};

// What is left of two boxes that do not meet.
inline constexpr BoundingBox EMPTY_BOX{splat(-1e6), splat(0)};

// A point or a box with a NaN in it could be anywhere, so the functions below make UNBOUNDED of it: every ray is then
// offered to the shape, which decides, as it does in a scene without bounding slabs.

// Any two opposite corners.
BoundingBox box_between(const Vector& a, const Vector& b);

// A cube that holds the sphere; the radius may be negative.
inline BoundingBox box_around(const Vector& center, double radius) {
    return box_between(center - splat(radius), center + splat(radius));
}

// Of at least one point.
BoundingBox box_of_points(std::span<const Vector> points);

// Bits 0, 1 and 2 of the index choose the far side in x, y and z.
std::array<Vector, 8> corners_of(const BoundingBox& box);

BoundingBox intersect_bounds(const BoundingBox& a, const BoundingBox& b);
BoundingBox union_bounds(const BoundingBox& a, const BoundingBox& b);
BoundingBox transform_bounds(const BoundingBox& box, const Transform& t);
BoundingBox untransform_bounds(const BoundingBox& box, const Transform& t);

}  // namespace vistrel
