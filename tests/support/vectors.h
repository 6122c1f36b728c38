// Comparing vectors, and seeded random ones.
#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <random>

#include "core/vector.h"

namespace vistrel {

inline std::ostream& operator<<(std::ostream& out, const Vector& v) {
    return out << '<' << v.x << ", " << v.y << ", " << v.z << '>';
}

inline auto IsNear(const Vector& expected, double tolerance = 1e-9) {
    using testing::DoubleNear;
    return testing::FieldsAre(DoubleNear(expected.x, tolerance), DoubleNear(expected.y, tolerance),
                              DoubleNear(expected.z, tolerance));
}

// The same sequence in every run.
struct Dice {
    std::mt19937 engine{20240229};

    double between(double low, double high) { return std::uniform_real_distribution(low, high)(engine); }
    Vector within(double reach) { return {between(-reach, reach), between(-reach, reach), between(-reach, reach)}; }
    Vector direction() { return normalized(within(1)); }

    // From `distance` away, towards some point within `reach` of the origin.
    Ray ray_from(double distance, double reach) {
        const Vector origin = distance * direction();
        return {origin, normalized(within(reach) - origin)};
    }
};

}  // namespace vistrel
