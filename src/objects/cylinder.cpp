// In canonical space: x^2 + y^2 = 1.
#include "objects/quadric.h"

namespace vistrel {
namespace {

void CylinderRender(const Object& object, const ClipTree* clip, bool invert) {
    render_grid(object, clip, GridEnd::WRAP, GridEnd::OPEN, [&](double u, double v) {
        // u picks a point on the unit circle and v is the height along the axis.
        return QuadricVertex(object, around_z(u) + Vector{0, 0, v}, invert);
    });
}

constexpr ObjectOps CYLINDER_OPS{CylinderRender, QuadricIntersect, QuadricInside};

}  // namespace

void make_cylinder(Object& object, const Vector& base, const Vector& cap, double radius) {
    if (radius < MIN_SHAPE_SIZE) fatal(stderr, "Degenerate Cylinder\n");
    const auto axis = axis_along(cap - base);
    if (!axis) fatal(stderr, "Degenerate cyl\n");

    const Transform canonical = make_canonical_transform(base, axis->direction, radius, axis->length);
    set_shape(object, OBJ_CYLINDER, CYLINDER_OPS, Quadric{.canonical_transform = canonical, .z0 = 1},
              "Failed to allocate cyl data\n");
    // The side is straight along its axis, so a single step in v loses no shape.
    object.v_steps = 1;
    // The second triple is an extent, not a corner: x and y run from -1 to 1, and z from 0 to 1.
    object.box = untransform_bounds({{-1, -1, 0}, {2, 2, 1}}, canonical);
}

}  // namespace vistrel
