// What the flat shapes share.
#pragma once

#include <optional>

#include "core/vector.h"

namespace vistrel {

// The points whose dot product with the unit normal is `offset`.
struct Plane {
    Vector normal;
    double offset;

    bool is_behind(const Vector& point) const { return dot(normal, point) - offset <= 0; }
};

inline Plane plane_through(const Vector& point, const Vector& unit_normal) {
    return {unit_normal, dot(unit_normal, point)};
}

// Nothing for a ray that runs along the plane, or meets it outside the range.
inline std::optional<double> intersect_plane(const Plane& plane, const Ray& ray, double tmin, double tmax) {
    constexpr double PARALLEL = 1e-6;
    const double rate = dot(plane.normal, ray.direction);
    if (std::abs(rate) < PARALLEL) return std::nullopt;
    const double t = (plane.offset - dot(plane.normal, ray.origin)) / rate;
    if (tmin < t && t < tmax) return t;
    return std::nullopt;
}

}  // namespace vistrel
