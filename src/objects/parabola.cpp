// In canonical space: x^2 + y^2 = z.
#include "objects/quadric.h"

namespace vistrel {
namespace {

// v is the distance from the axis.
void ParabolaRender(const Object& object, const ClipTree* clip, bool invert) {
    render_grid(object, clip, GridEnd::WRAP, GridEnd::OPEN, [&](double u, double v) {
        return QuadricVertex(object, v * around_z(u) + Vector{0, 0, v * v}, invert);
    });
}

constexpr ObjectOps PARABOLA_OPS{ParabolaRender, QuadricIntersect, QuadricInside};

}  // namespace

void make_parabola(Object& object, const Vector& vertex, const Vector& open_end, double radius) {
    const auto axis = axis_along(open_end - vertex);
    if (radius < MIN_SHAPE_SIZE || !axis) fatal(stderr, "Degenerate parabola\n");

    const Transform canonical = make_canonical_transform(vertex, axis->direction, radius, axis->length);
    // The surface has no points below its vertex, but rounding may put the vertex itself there.
    set_shape(object, OBJ_PARABOLA, PARABOLA_OPS, Quadric{.canonical_transform = canonical, .z1 = 1, .bottom = -1},
              "Failed to allocate parabola data\n");
    object.v_steps = 8;
    object.box = untransform_bounds({{-1, -1, 0}, {2, 2, 1}}, canonical);
}

}  // namespace vistrel
