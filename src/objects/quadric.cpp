/*
 * What the quadrics share: hits, the inside test and vertices for drawing. All three work in
 * canonical space, where the surface stands around the z axis and is cut off at `bottom` and at 1.
 * Hits lie on the curved surface only, with no discs to close the ends.
 */
#include "objects/quadric.h"

namespace vistrel {
namespace {

// The roots of a t^2 + 2 b t + c, the one with the positive square root first. They stay exact as `a` goes to 0,
// which sends one of them to infinity.
std::optional<std::array<double, 2>> solve_crossings(double a, double b, double c) {
    const double discriminant = b * b - a * c;
    if (discriminant < 0) return std::nullopt;
    // Both terms have the same sign, so nothing cancels. For a = 1, b = -2, c = 3 the discriminant
    // is 1 and q is 3, which gives the roots 3 and 1.
    const double q = -(b + std::copysign(std::sqrt(discriminant), b));
    if (std::signbit(b)) return std::array{q / a, c / q};
    return std::array{c / q, q / a};
}

}  // namespace

bool QuadricIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto& quadric = data_of<Quadric>(object);
    const CanonicalRay canonical(ray, quadric.canonical_transform);
    const Vector& d = canonical.direction;
    // `normal` has to be half the gradient of `value`, as the solver expects half the linear
    // coefficient.
    const auto crossings = solve_crossings(d.x * d.x + d.y * d.y - quadric.z2 * d.z * d.z,
                                           dot(d, quadric.normal(canonical.origin)), quadric.value(canonical.origin));
    if (!crossings) return false;

    bool found = false;
    for (const double t : *crossings) {
        const Vector point = canonical.at(t);
        // The range is measured along the world ray, and is scaled to match. Written with a
        // negation, the test also rejects a root that is not a number.
        if (!(t >= tmin * canonical.scale && t < tmax * canonical.scale)) continue;
        if (!(quadric.bottom <= point.z && point.z <= 1)) continue;
        canonical.add_hit(hits, object, t, quadric.normal(point));
        found = true;
    }
    return found;
}

bool QuadricInside(const Object& object, const Vector& point) {
    const auto& quadric = data_of<Quadric>(object);
    const Vector p = transform_point(point, quadric.canonical_transform);
    return quadric.value(p) <= 0 && quadric.bottom <= p.z && p.z <= 1;
}

ScanVertex QuadricVertex(const Object& object, const Vector& point, bool invert) {
    constexpr double AT_TIP = 1e-6;
    const auto& quadric = data_of<Quadric>(object);
    // At the tip of a cone the gradient vanishes, so points this near the axis get a normal
    // straight down.
    const bool at_tip = square(point.x) + square(point.y) <= square(AT_TIP);
    return make_canonical_vertex(object, quadric.canonical_transform, point,
                                 at_tip ? Vector{0, 0, -1} : quadric.normal(point), invert);
}

}  // namespace vistrel
