// In canonical space the torus lies around the z axis at its full size: (|P|^2 - R^2 - r^2)^2 = 4 R^2 (r^2 - z^2).
#include "objects/axial.h"
#include "objects/box_span.h"
#include "objects/quartic.h"

namespace vistrel {
namespace {

// Added to the right of the equation, so that points computed on the surface count as inside.
constexpr double INSIDE_SLACK = 1e-6;

// Rays are searched a little beyond the tube, so that no root lies at an end of the search.
constexpr double SEARCH_MARGIN = 1.01;

struct TorusData {
    double major_radius;
    double minor_radius;
    RootSolver solver;
    Transform canonical_transform;
};

double power_of(const TorusData& torus, const Vector& point) {
    return length_squared(point) - square(torus.major_radius) - square(torus.minor_radius);
}

// From the centre of the tube. A tube wider than the ring also has a wall within itself, whose centre lies
// beyond the axis and whose normal points to that centre.
Vector TorusNormal(const TorusData& torus, const Vector& point) {
    const bool inner_wall = torus.major_radius > 0 && power_of(torus, point) < -2 * square(torus.major_radius);
    return (inner_wall ? -point : point) - torus.major_radius * away_from_axis(point);
}

// The ray starts at its closest to the centre, which leaves no cubic term and loses no digits to distance.
Roots torus_roots(const TorusData& torus, const Ray& ray, const Span& span) {
    const double power = power_of(torus, ray.origin);
    if (torus.major_radius == 0) return solve_quadratic({1, 0, power}, span.near, span.far);

    const double diameter_squared = square(2 * torus.major_radius);
    Quartic quartic{0, 0, 0, 0, -diameter_squared * square(torus.minor_radius)};
    add_square(quartic, 1, {1, 0, power});
    add_square(quartic, diameter_squared, {0, ray.direction.z, ray.origin.z});
    return solve_quartic(torus.solver, quartic, span.near, span.far);
}

bool TorusIntersect(const Object& object, const Ray& own_ray, double tmin, double tmax, HitList& hits) {
    const auto& torus = data_of<TorusData>(object);
    const CanonicalRay ray(own_ray, torus.canonical_transform);
    const double closest = -dot(ray.origin, ray.direction);
    const Ray nearby{ray.at(closest), ray.direction};

    const double height = SEARCH_MARGIN * torus.minor_radius;
    const double reach = torus.major_radius + height;
    if (length_squared(nearby.origin) > square(reach)) return false;
    const Vector corner{reach, reach, height};
    const auto span =
        intersect_box_slabs(nearby, -corner, corner, {tmin * ray.scale - closest, tmax * ray.scale - closest}, 0);
    if (!span) return false;

    const Roots roots = torus_roots(torus, nearby, *span);
    for (const double t : roots) ray.add_hit(hits, object, closest + t, TorusNormal(torus, nearby.at(t)));
    return !roots.empty();
}

bool TorusInside(const Object& object, const Vector& own_point) {
    const auto& torus = data_of<TorusData>(object);
    const Vector point = transform_point(own_point, torus.canonical_transform);
    return square(power_of(torus, point)) <
           square(2 * torus.major_radius) * (square(torus.minor_radius) - square(point.z)) + INSIDE_SLACK;
}

BoundingBox box_of_tube(const TorusData& torus, double radius) {
    const Vector corner{torus.major_radius + radius, torus.major_radius + radius, radius};
    return untransform_bounds(box_between(-corner, corner), torus.canonical_transform);
}

BoundingBox TorusSolidBox(const Object& object) {
    const auto& torus = data_of<TorusData>(object);
    return box_of_tube(torus, std::sqrt(square(torus.minor_radius) + std::sqrt(INSIDE_SLACK)));
}

// u goes round the tube, starting at its top, and v round the axis. A normal weighs more the farther out it is.
void TorusRender(const Object& object, const ClipTree* clip, bool invert) {
    const auto& torus = data_of<TorusData>(object);
    const double reach = torus.major_radius + torus.minor_radius;
    if (reach == 0) return;
    render_grid(object, clip, GridEnd::WRAP, GridEnd::WRAP, [&](double u, double v) {
        const Vector tube = around_z(u);
        const Vector radial = around_z(v);
        const Vector outwards = tube.y * radial + Vector{0, 0, tube.x};
        const Vector point = torus.major_radius * radial + torus.minor_radius * outwards;
        const Vector normal = dot(point, radial) / reach * outwards;
        return carry_to_world(object, untransform_point(point, torus.canonical_transform),
                              untransform_normal(normal, torus.canonical_transform), invert);
    });
}

constexpr ObjectOps TORUS_OPS{TorusRender, TorusIntersect, TorusInside, TorusSolidBox};

}  // namespace

void make_torus(Object& object, double major_radius, double minor_radius, const Vector& center, const Vector& axis) {
    Vector direction = axis;
    if (VecNormalize(direction) < MIN_SHAPE_SIZE) fatal(stderr, "Bad direction for torus\n");
    const TorusData torus{std::abs(major_radius), std::abs(minor_radius), SOLVER_VIETA,
                          make_canonical_transform(center, direction, 1, 1)};
    set_shape(object, OBJ_TORUS, TORUS_OPS, torus, "Failed to allocate torus data\n");
    object.u_steps = 8;
    object.v_steps = 16;
    object.box = box_of_tube(torus, torus.minor_radius);
}

void set_torus_solver(Object& object, RootSolver solver) { mutable_data_of<TorusData>(object).solver = solver; }

}  // namespace vistrel
