// In canonical space: x^2 + y^2 = z^2, with the apex at the origin and the narrow end somewhere above it.
#include "objects/quadric.h"

namespace vistrel {
namespace {

void ConeRender(const Object& object, const ClipTree* clip, bool invert) {
    const double bottom = data_of<Quadric>(object).bottom;
    // Radius equals height here: v runs from the narrow end at z = bottom to the wide one at z =
    // 1, so bottom 0.5 and v 0.5 give a ring of radius 0.75 at z = 0.75.
    render_grid(object, clip, GridEnd::WRAP, GridEnd::OPEN, [&](double u, double v) {
        return QuadricVertex(object, (bottom + v * (1 - bottom)) * (around_z(u) + Vector{0, 0, 1}), invert);
    });
}

constexpr ObjectOps CONE_OPS{ConeRender, QuadricIntersect, QuadricInside};

}  // namespace

void make_cone(Object& object, Vector base, double base_radius, Vector cap, double cap_radius) {
    constexpr double SAME_RADIUS = 0.0001;
    if (base_radius < 0 || cap_radius < 0) fatal(stderr, "The radii of a cone must be 0 or more\n");
    // Past this test the cap is the wide end. Nearly equal radii would put the apex at a vast
    // distance, since their difference is the divisor below, so they make a cylinder.
    if (cap_radius < base_radius) {
        std::swap(base, cap);
        std::swap(base_radius, cap_radius);
    } else if (cap_radius - base_radius < SAME_RADIUS) {
        return make_cylinder(object, base, cap, cap_radius);
    }
    const auto axis = axis_along(cap - base);
    if (!axis) fatal(stderr, "Degenerate cone\n");

    // By similar triangles: radii 1 and 3 at a length of 4 put the apex 2 from the base and 6 from
    // the cap, a ratio of 1/3. A base radius of 0 makes the base itself the apex.
    const double apex_to_base = base_radius * axis->length / (cap_radius - base_radius);
    const double apex_to_cap = apex_to_base + axis->length;
    const double ratio = apex_to_base / apex_to_cap;
    const Vector apex = base - apex_to_base * axis->direction;
    const Transform canonical = make_canonical_transform(apex, axis->direction, cap_radius, apex_to_cap);
    set_shape(object, OBJ_CONE, CONE_OPS, Quadric{.canonical_transform = canonical, .z2 = 1, .bottom = ratio},
              "Failed to allocate cone data\n");
    object.v_steps = 1;
    object.box = untransform_bounds({{-1, -1, ratio}, {2, 2, 1}}, canonical);
}

}  // namespace vistrel
