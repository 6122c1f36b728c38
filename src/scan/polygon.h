// Where a shape hands its polygons to the scan converter.
#pragma once

#include <span>

#include "core/csg_node.h"
#include "core/object.h"

namespace vistrel {

inline constexpr size_t MAX_POLY_VERTICES = 32;

struct ScanVertex {
    Vector world;
    Vector local;   // the same point in the own space of the object
    Vector normal;  // in the world, on the side to be lit
};

// Carries a point and its normal from the object's own space out through every parent. The normal is
// interpolated at whatever length that leaves it, so the longer of two counts for more.
ScanVertex carry_to_world(const Object& object, const Vector& point, const Vector& normal, bool invert);

// The same with a normal of unit length, as most shapes want it.
ScanVertex make_vertex(const Object& object, const Vector& point, const Vector& normal, bool invert);

// Draws a convex polygon of 3 to `MAX_POLY_VERTICES` vertices, wound either way. Once the frame is stopped it
// draws nothing, and a loop that makes many polygons should end on `aborted`.
void render_polygon(const Object& object, std::span<const ScanVertex> vertices, const ClipTree* clip);

}  // namespace vistrel
