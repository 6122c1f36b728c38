// In canonical space the profile keeps its size and is swept from z = 0 to z = 1.
#include "objects/axial.h"
#include "objects/box_span.h"
#include "objects/profile.h"

namespace vistrel {
namespace {

// How far past its ends a sweep is inside, and a linear one is hit.
constexpr double END_SLACK = 1e-6;

// The sine of the smallest angle at which a ray meets the wall.
constexpr double MIN_ANGLE = 1e-6;

// `canonical_box` serves twice: its z range ends the walls for rays, and its x and y ranges go
// into the box of the solid.
struct SweepData {
    int type;
    Profile profile;
    BoundingBox canonical_box;
    Transform canonical_transform;
};

bool SweepIntersect(const Object& object, const Ray& own_ray, double tmin, double tmax, HitList& hits) {
    const auto& sweep = data_of<SweepData>(object);
    const CanonicalRay ray(own_ray, sweep.canonical_transform);
    // The box is all that limits hits in z, so the loop never checks z. The span is in canonical
    // distances, which are the ray's own times `ray.scale`.
    const auto span = intersect_box_slabs({ray.origin, ray.direction}, sweep.canonical_box.corner,
                                          sweep.canonical_box.far_corner(), {tmin * ray.scale, tmax * ray.scale}, 0);
    if (!span) return false;

    // Seen along the sweep the ray is a line, and a point of the profile on that line is a hit.
    const Vector along{ray.direction.x, ray.direction.y, 0};
    // A point is on the line when its offset from the ray's origin has no part in this direction.
    // For `along` (3, 4) this is (4, -3), and the offset (6, 8) gives 24 - 24 = 0.
    const Vector across{along.y, -along.x, 0};
    const double pace_squared = length_squared(along);
    bool found = false;
    for (const Segment& segment : sweep.profile.segments) {
        // A ray parallel to the sweep makes these coefficients all zero. `solve_quadratic` then
        // returns no root, so the division by a zero `pace_squared` is never reached.
        const std::array offset{dot(across, segment.a), dot(across, segment.b),
                                dot(across, segment.start - ray.origin)};
        for (const double u : solve_quadratic(offset, -JOINT_SLACK, 1 + JOINT_SLACK)) {
            // Projects the point onto the line: the offset (6, 8) along (3, 4) gives 50 / 25 = 2.
            const double t = dot(along, segment.at(u) - ray.origin) / pace_squared;
            if (!(span->near <= t && t <= span->far)) continue;
            const Vector normal = segment.normal(u);
            if (std::abs(dot(normal, along)) * ray.scale < MIN_ANGLE) continue;
            ray.add_hit(hits, object, t, normal);
            found = true;
        }
    }
    return found;
}

bool SweepInside(const Object& object, const Vector& own_point) {
    const auto& sweep = data_of<SweepData>(object);
    const Vector point = transform_point(own_point, sweep.canonical_transform);
    return -END_SLACK <= point.z && point.z <= 1 + END_SLACK &&
           inside_profile(sweep.profile, point.y, -INFINITE, point.x);
}

// Takes only x and y from the given box and sets z afresh, so slack already in that box is not
// added twice.
BoundingBox swept_box(const BoundingBox& profile_box, double slack) {
    const Vector low = profile_box.corner;
    const Vector high = profile_box.far_corner();
    return box_between({low.x, low.y, -slack}, {high.x, high.y, 1 + slack});
}

// Between the heights of an open profile's two ends, the inside runs on towards -x.
BoundingBox SweepSolidBox(const Object& object) {
    const auto& sweep = data_of<SweepData>(object);
    const auto& segments = sweep.profile.segments;
    // Only heights are compared: ends at y = 0 and y = 2 leave the solid unbounded, while ends at
    // the same height give a finite box.
    if (!segments.empty() && segments.front().start.y != segments.back().end.y) return UNBOUNDED;
    return untransform_bounds(swept_box(sweep.canonical_box, END_SLACK), sweep.canonical_transform);
}

void render_flat_wall(const Object& object, const Segment& segment, const ClipTree* clip, bool invert) {
    const Transform& canonical = data_of<SweepData>(object).canonical_transform;
    constexpr Vector UP{0, 0, 1};
    std::array corners{segment.end, segment.start, segment.start + UP, segment.end + UP};
    for (Vector& corner : corners) corner = untransform_point(corner, canonical);
    render_facet(object, corners, untransform_normal(segment.normal(0), canonical), clip, invert);
}

// u goes along the segment and v along the sweep.
void render_curved_wall(const Object& object, const Segment& segment, const ClipTree* clip, bool invert) {
    const Transform& canonical = data_of<SweepData>(object).canonical_transform;
    // Neighbouring segments meet at an edge, so u must end at exactly 1 and not where the repeated
    // steps add up to.
    render_grid(object, clip, GridEnd::EXACT, GridEnd::OPEN, [&](double u, double v) {
        return make_canonical_vertex(object, canonical, segment.grid_point(u) + Vector{0, 0, v}, segment.normal(u),
                                     invert);
    });
}

// Draws only the walls, as only they can be hit: the ends get no caps, although `SweepInside`
// stops there.
void SweepRender(const Object& object, const ClipTree* clip, bool invert) {
    const auto& sweep = data_of<SweepData>(object);
    const auto render_wall = sweep.type == PROFILE_LINEAR ? render_flat_wall : render_curved_wall;
    for (const Segment& segment : sweep.profile.segments) render_wall(object, segment, clip, invert);
}

constexpr ObjectOps SWEEP_OPS{SweepRender, SweepIntersect, SweepInside, SweepSolidBox};

}  // namespace

void make_sweep(Object& object, int type, const Vector& sweep_vector, std::vector<Vector> points) {
    if (type != PROFILE_LINEAR && type != PROFILE_QUADRATIC) {
        report_parse_error("Only linear (type 1) and quadratic (type 2) sweeps allowed");
    }
    const auto axis = axis_along(sweep_vector);
    if (!axis) fatal(stderr, "Degenerate sweep\n");

    const bool linear = type == PROFILE_LINEAR;
    // Rays are cut off by this box, so its slack is what lets a linear sweep be hit just past its
    // ends. It is in canonical units: 5e-6 on a sweep of length 5.
    const BoundingBox box = swept_box(box_of_profile(points), linear ? END_SLACK : 0);
    const Transform canonical = make_canonical_transform({}, axis->direction, 1, axis->length);
    set_shape(object, OBJ_SWEEP, SWEEP_OPS, SweepData{type, make_profile(type, points), box, canonical},
              "Failed to allocate sweep data\n");
    // The steps count for each segment: four curved ones give 4 * 6 * 1 = 24 quadrilaterals. A
    // flat wall is one facet and ignores them.
    object.u_steps = linear ? 1 : 6;
    object.v_steps = 1;
    object.box = untransform_bounds(box, canonical);
}

}  // namespace vistrel
