// Surfaces of triangles, intersected the slow and obvious way.
#pragma once

#include <vector>

#include "core/object.h"
#include "support/vectors.h"

namespace vistrel {

using Triangle = std::array<Vector, 3>;

struct Crossing {
    double t;
    Vector normal;  // of unit length
};

inline std::ostream& operator<<(std::ostream& out, const Crossing& c) { return out << c.t << ' ' << c.normal; }

// Both give the nearest first.
inline std::vector<Crossing> crossings_of(const std::vector<Triangle>& triangles, const Ray& ray, double tmin = 0,
                                          double tmax = INFINITE) {
    std::vector<Crossing> crossings;
    for (const auto& [a, b, c] : triangles) {
        // Not of unit length: the length cancels in t, and is divided out only when a crossing is
        // stored.
        const Vector normal = cross(c - a, b - a);
        const double t = dot(normal, a - ray.origin) / dot(normal, ray.direction);
        // Written as a negation so that NaN is rejected too: a ray lying in the plane gives 0 / 0,
        // and one parallel to it an infinity, which also fails.
        if (!(tmin < t && t < tmax)) continue;
        const auto within = [&](const Vector& p, const Vector& q) {
            // Zero counts as within, so a ray through an edge shared by two triangles gives a
            // crossing for each.
            return dot(cross(ray.at(t) - p, q - p), normal) >= 0;
        };
        if (within(a, b) && within(b, c) && within(c, a)) crossings.push_back({t, normal / length(normal)});
    }
    std::ranges::sort(crossings, {}, &Crossing::t);
    return crossings;
}

inline std::vector<Crossing> crossings_of(const Object& object, const Ray& ray, double tmin = 0,
                                          double tmax = INFINITE) {
    HitList hits;
    object.ops->intersect(object, ray, tmin, tmax, hits);
    std::vector<Crossing> crossings;
    for (const Intersection& hit : hits) crossings.push_back({hit.t, normalized(hit.normal)});
    // Sorted here, so callers need not depend on the order in which the shape reports its hits.
    std::ranges::sort(crossings, {}, &Crossing::t);
    return crossings;
}

// Count and order must match as well as values, so an empty list demands that nothing is hit.
inline auto AreCrossings(const std::vector<Crossing>& expected) {
    std::vector<testing::Matcher<Crossing>> matchers;
    for (const auto& [t, normal] : expected) {
        matchers.push_back(testing::FieldsAre(testing::DoubleNear(t, 1e-8), IsNear(normal, 1e-6)));
    }
    return testing::ElementsAreArray(matchers);
}

// The places where rounding could let a ray through.
inline std::vector<Vector> corners_and_edges_of(const std::vector<Triangle>& triangles) {
    std::vector<Vector> points;
    // Six points for each triangle; corners and edges that triangles share are repeated.
    for (const auto& [a, b, c] : triangles)
        points.insert(points.end(), {a, b, c, (a + b) / 2, (b + c) / 2, (c + a) / 2});
    return points;
}

// Whether a ray aimed at the point first hits the object there.
inline bool is_hit_at(const Object& object, const Vector& point, const Vector& direction) {
    constexpr double DISTANCE = 10;
    const Vector unit = normalized(direction);
    // The ray starts 10 units before the point and has unit direction, so the point lies at t =
    // 10. Anything nearer makes the answer false, as does a miss.
    const std::vector<Crossing> crossings = crossings_of(object, {point - DISTANCE * unit, unit});
    return !crossings.empty() && std::abs(crossings[0].t - DISTANCE) < 1e-8;
}

}  // namespace vistrel
