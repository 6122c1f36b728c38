/*
 * Turns a list of points into quadratic segments, and answers questions about their normals,
 * bounds and crossings. Each curve is built from its start, control point and end, then stored as
 * a polynomial. A second list cuts the same curve at its highest and lowest points, so that the
 * inside test finds at most one crossing in each arc.
 */
#include "objects/profile.h"

#include "objects/quartic.h"
#include "objects/solvers.h"

namespace vistrel {
namespace {

constexpr Vector in_plane(const Vector& point) { return {point.x, point.y, 0}; }
constexpr Vector midpoint(const Vector& a, const Vector& b) { return (a + b) / 2; }

void add_line(std::vector<Segment>& segments, const Vector& start, const Vector& end) {
    if (start != end) segments.push_back({{}, end - start, start, end});
}

// With its control point at one end the curve is straight, and is better taken at an even pace.
void add_curve(std::vector<Segment>& segments, const Vector& start, const Vector& control, const Vector& end) {
    if (control == start || control == end) {
        add_line(segments, start, end);
    } else {
        // The Bézier form multiplied out. With x of 0, 1 and 4 for the three points, `a` is 2 and
        // `b` is 2, which gives 1.5 halfway and 4 at the end.
        segments.push_back({(end - control) - (control - start), 2 * (control - start), start, end});
    }
}

std::vector<Segment> polyline_through(std::span<const Vector> points) {
    std::vector<Segment> segments;
    for (size_t i = 1; i < points.size(); ++i) add_line(segments, in_plane(points[i - 1]), in_plane(points[i]));
    return segments;
}

// Inner points serve as controls and the curves join midway between them, so four points make two
// curves. Fewer than three points make none.
std::vector<Segment> spline_along(std::span<const Vector> points) {
    std::vector<Segment> segments;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const Vector start = i == 1 ? points.front() : midpoint(points[i - 1], points[i]);
        const Vector end = i + 2 == points.size() ? points.back() : midpoint(points[i], points[i + 1]);
        add_curve(segments, in_plane(start), in_plane(points[i]), in_plane(end));
    }
    return segments;
}

std::vector<Segment> cut_at_turns(std::span<const Segment> segments) {
    std::vector<Segment> arcs;
    for (const Segment& segment : segments) {
        // Where the height stops changing. If `a.y` is zero this is infinite or not a number,
        // fails the test below, and the segment stays whole.
        const double turn = -segment.b.y / (2 * segment.a.y);
        if (JOINT_SLACK < turn && turn < 1 - JOINT_SLACK) {
            const Vector crest = segment.at(turn);
            // Both new control points lie level with the crest, so neither half turns again. With
            // start (0, 0), `a` (0, -4) and `b` (2, 4), the turn is 0.5, the crest (1, 1) and the
            // controls (0.5, 1) and (1.5, 1).
            add_curve(arcs, segment.start, {segment.start.x + segment.b.x * turn / 2, crest.y, 0}, crest);
            add_curve(arcs, crest, {crest.x + segment.tangent(turn).x * (1 - turn) / 2, crest.y, 0}, segment.end);
        } else {
            arcs.push_back(segment);
        }
    }
    return arcs;
}

}  // namespace

Vector Segment::normal(double u) const {
    // Only a curve that doubles back on itself comes to a stop, and then it lies along `a`.
    const Vector along = tangent(u) == Vector{} ? a : tangent(u);
    return normalized_or({along.y, -along.x, 0}, {1, 0, 0});
}

double Segment::nearest_to_height(double y) const {
    const Roots roots = solve_quadratic({a.y, b.y, start.y - y}, 0, 1);
    if (!roots.empty()) return *roots.begin();
    // Rounding can push the root just past an end, so the nearer end stands in for it.
    return std::abs(start.y - y) < std::abs(end.y - y) ? 0 : 1;
}

Profile make_profile(int type, std::span<const Vector> points) {
    Profile profile;
    profile.segments = type == PROFILE_LINEAR ? polyline_through(points) : spline_along(points);
    profile.arcs = cut_at_turns(profile.segments);
    return profile;
}

BoundingBox box_of_profile(std::span<const Vector> points) {
    const BoundingBox tight = box_of_points(points);
    // At its ends a curve moves at up to twice the distance to its control point, hence the 2.
    const Vector margin = splat(2 * JOINT_SLACK * (tight.extent.x + tight.extent.y));
    return box_between(in_plane(tight.corner - margin), in_plane(tight.far_corner() + margin));
}

BoundingBox box_of_segment(const Segment& segment) {
    // The middle point is the control point again, or the midpoint of a straight segment.
    return box_of_profile(std::array{segment.start, segment.start + segment.b / 2, segment.end});
}

// A joint at the very height counts as above it, for the arcs on both sides alike.
bool inside_profile(const Profile& profile, double y, double left, double right) {
    bool inside = false;
    for (const Segment& arc : profile.arcs) {
        if ((arc.start.y < y) == (arc.end.y < y)) continue;
        const double x = arc.at(arc.nearest_to_height(y)).x;
        // Crossings at `left` or `right` themselves are left out too.
        if (x < left || x > right) inside = !inside;
    }
    return inside;
}

}  // namespace vistrel
