// In canonical space the profile's x is the distance from the z axis, on either side, and its y is the height.
#include "objects/axial.h"
#include "objects/box_span.h"
#include "objects/profile.h"
#include "objects/quartic.h"

namespace vistrel {
namespace {

// A hit is placed along the ray by its height, so a level ray is given this much of a slope.
constexpr double MIN_SLOPE = 1e-10;

// The surface closes where the profile is this near the axis, as a fraction of its greatest radius. That leaves
// no pinhole for a ray aimed exactly at a tip.
constexpr double TIP_RADIUS = 1e-6;

// An arc of the profile, and the hollow cylinder that holds it as it turns.
struct Band {
    Segment arc;
    double bottom, top;
    double inner_radius, outer_radius;
};

struct LatheData {
    int type;
    Profile profile;
    std::vector<Band> bands;
    Vector low, high;  // the corners of the canonical box
    Transform canonical_transform;
};

// A ray that starts in the lathe's box, so that no digits are lost to distance.
struct NearbyRay {
    Vector origin, direction;  // across the axis
    double height, slope;      // along it
    double tip_squared;
    Span span;

    double radius_squared(double t) const { return length_squared(origin + t * direction) + tip_squared; }
};

double outer_radius_of(const BoundingBox& box) { return std::max(-box.corner.x, box.far_corner().x); }

Band band_of(const Segment& arc) {
    const BoundingBox box = box_of_segment(arc);
    const Vector low = box.corner;
    const Vector high = box.far_corner();
    return {arc, low.y, high.y, std::max({low.x, -high.x, 0.0}), outer_radius_of(box)};
}

// The ray from the middle of the span on.
NearbyRay move_up(const CanonicalRay& ray, double middle, double half_span, double tip_radius) {
    const auto [x, y, z] = ray.at(middle);
    const auto [dx, dy, dz] = ray.direction;
    return {{x, y, 0},
            {dx, dy, 0},
            z,
            std::abs(dz) < MIN_SLOPE ? MIN_SLOPE : dz,
            square(tip_radius),
            {-half_span, half_span}};
}

bool may_hit(const Band& band, const NearbyRay& ray) {
    const double at_bottom = (band.bottom - ray.height) / ray.slope;
    const double at_top = (band.top - ray.height) / ray.slope;
    const double near = std::max(std::min(at_bottom, at_top), ray.span.near);
    const double far = std::min(std::max(at_bottom, at_top), ray.span.far);
    if (!(near <= far)) return false;
    if (std::max(ray.radius_squared(near), ray.radius_squared(far)) < square(band.inner_radius)) return false;
    const double closest = -dot(ray.origin, ray.direction) / length_squared(ray.direction);
    return ray.radius_squared(closest > near ? std::min(closest, far) : near) <= square(band.outer_radius);
}

// The parameters at which the curve is as far from the axis as the ray is at that height. The curve's heights are
// measured from the ray's start, and the equation is multiplied by the slope squared.
Roots solve_revolution(const NearbyRay& ray, const Segment& curve, double low, double high) {
    const auto& [a, b, c, end] = curve;
    Quartic quartic{0, 0, 0, 0, square(ray.slope) * ray.tip_squared};
    add_square(quartic, -square(ray.slope), {a.x, b.x, c.x});
    for (const int axis : {0, 1}) {
        const double rate = ray.direction[axis];
        add_square(quartic, 1, {rate * a.y, rate * b.y, rate * c.y + ray.slope * ray.origin[axis]});
    }
    if (a == Vector{}) return solve_quadratic({quartic[2], quartic[3], quartic[4]}, low, high);
    return solve_quartic_vieta(quartic, low, high);
}

// `radial` is the unit vector from the axis to the point. A profile of negative radii is its own mirror image.
Vector LatheNormal(const Segment& segment, double u, const Vector& radial) {
    const Vector normal = segment.normal(u);
    const bool mirrored = segment.at(std::clamp(u, JOINT_SLACK, 1 - JOINT_SLACK)).x < 0;
    return normal.x * radial + Vector{0, 0, mirrored ? -normal.y : normal.y};
}

bool LatheIntersect(const Object& object, const Ray& own_ray, double tmin, double tmax, HitList& hits) {
    const auto& lathe = data_of<LatheData>(object);
    const CanonicalRay ray(own_ray, lathe.canonical_transform);
    const auto span = intersect_box_slabs({ray.origin, ray.direction}, lathe.low, lathe.high,
                                          {tmin * ray.scale, tmax * ray.scale}, 0);
    if (!span) return false;
    const double middle = (span->near + span->far) / 2;
    const NearbyRay nearby = move_up(ray, middle, span->far - middle, TIP_RADIUS * lathe.high.x);

    bool found = false;
    for (const Band& band : lathe.bands) {
        if (!may_hit(band, nearby)) continue;
        // A nearly level ray has its near and far hits at nearly one height. Measuring the parameter from there
        // makes them two small roots, which can be told apart however close they are.
        const Segment& arc = band.arc;
        const double from = arc.nearest_to_height(nearby.height);
        const Segment curve{arc.a, arc.tangent(from), arc.at(from) - Vector{0, nearby.height, 0}, {}};
        for (const double u : solve_revolution(nearby, curve, -JOINT_SLACK - from, 1 + JOINT_SLACK - from)) {
            const double t = curve.at(u).y / nearby.slope;
            if (!(nearby.span.near <= t && t <= nearby.span.far)) continue;
            ray.add_hit(hits, object, middle + t, LatheNormal(arc, from + u, away_from_axis(ray.at(middle + t))));
            found = true;
        }
    }
    return found;
}

bool LatheInside(const Object& object, const Vector& own_point) {
    const auto& lathe = data_of<LatheData>(object);
    const Vector point = transform_point(own_point, lathe.canonical_transform);
    const double radius = length({point.x, point.y, 0});
    return inside_profile(lathe.profile, point.z, -radius, radius);
}

// u goes round the axis and v along each segment.
void LatheRender(const Object& object, const ClipTree* clip, bool invert) {
    const auto& lathe = data_of<LatheData>(object);
    if (lathe.type != PROFILE_LINEAR && lathe.type != PROFILE_QUADRATIC) {
        fatal(stdout, "Bad revolve type: %d\n", lathe.type);
    }
    for (const Segment& segment : lathe.profile.segments) {
        render_grid(object, clip, GridEnd::WRAP, GridEnd::EXACT, [&](double u, double v) {
            const Vector radial = around_z(u);
            const Vector point = segment.grid_point(v);
            return make_canonical_vertex(object, lathe.canonical_transform,
                                         std::abs(point.x) * radial + Vector{0, 0, point.y},
                                         LatheNormal(segment, v, radial), invert);
        });
    }
}

constexpr ObjectOps LATHE_OPS{LatheRender, LatheIntersect, LatheInside};

void check_profile(std::span<const Vector> points) {
    if (points.size() < 2) report_parse_error("Bad surface of revolution, must be at least 2 points\n");
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i - 1].x * points[i].x < 0) {
            report_parse_error("Bad surface of revolution, segments may not cross y-axis\n");
        }
    }
}

LatheData make_lathe_data(int type, const Vector& axis, std::span<const Vector> points) {
    const BoundingBox box = box_of_profile(points);
    const double radius = outer_radius_of(box);
    LatheData lathe{type,
                    make_profile(type, points),
                    {},
                    {-radius, -radius, box.corner.y},
                    {radius, radius, box.far_corner().y},
                    make_canonical_transform({}, axis, 1, 1)};
    for (const Segment& arc : lathe.profile.arcs) lathe.bands.push_back(band_of(arc));
    return lathe;
}

}  // namespace

void make_lathe(Object& object, int type, const Vector& axis, std::vector<Vector> points) {
    check_profile(points);
    const auto upright = axis_along(axis);
    if (!upright) report_parse_error("Degenerate lathe axis\n");
    const Vector& up = upright->direction;
    if (points.size() == 2) {
        make_cone(object, points[0].y * up, std::abs(points[0].x), points[1].y * up, std::abs(points[1].x));
        return;
    }

    set_shape(object, OBJ_LATHE, LATHE_OPS, make_lathe_data(type, up, points), "Failed to allocate revolve data\n");
    const auto& lathe = data_of<LatheData>(object);
    object.u_steps = 8;
    object.v_steps = type == PROFILE_LINEAR ? 1 : 6;
    object.box = untransform_bounds(box_between(lathe.low, lathe.high), lathe.canonical_transform);
}

}  // namespace vistrel
