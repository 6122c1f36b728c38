// What the shapes share whose hits are the roots of quartics.
#pragma once

#include <array>

#include "core/vector.h"

namespace vistrel {

// Highest power first.
using Quadratic = std::array<double, 3>;
using Quartic = std::array<double, 5>;

constexpr void add_square(Quartic& sum, double weight, const Quadratic& quadratic) {
    const auto [a, b, c] = quadratic;
    const Quartic squared{a * a, 2 * a * b, b * b + 2 * a * c, 2 * b * c, c * c};
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += weight * squared[i];
}

// For normals, which may be very short on a small shape and vanish at a tip without anything being wrong.
inline Vector normalized_or(const Vector& v, const Vector& fallback) {
    const double size = length(v);
    return size > 0 && std::isfinite(size) ? v / size : fallback;
}

// The unit vector from the z axis towards the point.
inline Vector away_from_axis(const Vector& point) { return normalized_or({point.x, point.y, 0}, {1, 0, 0}); }

}  // namespace vistrel
