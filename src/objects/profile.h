// The curve in the x-y plane that a sweep pushes along and a lathe turns.
#pragma once

#include <span>
#include <vector>

#include "core/bounds.h"

namespace vistrel {

enum ProfileType { PROFILE_LINEAR = 1, PROFILE_QUADRATIC = 2 };

// A hit counts this far past the ends of a segment's parameter, so that no ray slips through a joint.
inline constexpr double JOINT_SLACK = 1e-6;

// The curve a u^2 + b u + start, for u from 0 to 1; straight when `a` is zero. Every z is zero.
struct Segment {
    Vector a, b, start;
    Vector end;  // to the last bit the start of the next

    Vector at(double u) const { return u * (u * a + b) + start; }
    // The same for a tessellation, whose pieces must meet the next segment's without a crack.
    Vector grid_point(double u) const { return u == 1 ? end : at(u); }
    Vector tangent(double u) const { return 2 * u * a + b; }

    // Of unit length, to the right of the curve: outwards when it runs counter-clockwise.
    Vector normal(double u) const;

    // Where an arc reaches the height, or else the end that comes nearer.
    double nearest_to_height(double y) const;
};

struct Profile {
    std::vector<Segment> segments;
    std::vector<Segment> arcs;  // the same curve, cut so that no piece both rises and falls
};

// A polyline for `PROFILE_LINEAR`, and for any other type a quadratic B-spline from the first point to the last.
// A point that is repeated makes no segment.
Profile make_profile(int type, std::span<const Vector> points);

// These hold the curve with its slack at the joints.
BoundingBox box_of_profile(std::span<const Vector> points);
BoundingBox box_of_segment(const Segment& segment);

// Whether the profile crosses the height `y` an odd number of times, leaving out the stretch from `left` to `right`.
bool inside_profile(const Profile& profile, double y, double left, double right);

}  // namespace vistrel
