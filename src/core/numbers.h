// Constants, and the only ways from a real to an integer.
#pragma once

#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

namespace vistrel {

inline constexpr double PI = std::numbers::pi;
inline constexpr double TWO_PI = 2 * PI;
inline constexpr double RADIANS_PER_DEGREE = PI / 180;
inline constexpr double INFINITE = std::numeric_limits<double>::infinity();

// The range of the whole numbers in scenes and settings.
inline constexpr int MIN_SHORT = std::numeric_limits<int16_t>::min();
inline constexpr int MAX_SHORT = std::numeric_limits<int16_t>::max();

// The numbers that a setting takes, both ends included. No range holds a NaN.
struct Range {
    double low;
    double high;

    constexpr bool holds(double x) const { return low <= x && x <= high; }
};

inline constexpr Range SHORT_RANGE{MIN_SHORT, MAX_SHORT};
inline constexpr Range POSITIVE_SHORT{1, MAX_SHORT};
inline constexpr Range INT_RANGE{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
inline constexpr Range EVERY_NUMBER{-INFINITE, INFINITE};

constexpr double square(double x) { return x * x; }

// Truncates toward zero and stops at the ends of the range. A NaN becomes `low`.
constexpr int truncate_clamped(double x, int low, int high) {
    if (x >= high) return high;
    return x > low ? static_cast<int>(x) : low;
}

// Truncates toward zero. Nothing for a NaN, or when the result would leave the range.
constexpr std::optional<int> truncate_within(double x, int low, int high) {
    if (x > low - 1.0 && x < high + 1.0) return static_cast<int>(x);
    return std::nullopt;
}

// Truncates toward zero, to number the cells of a repeating pattern. A NaN, and whatever is too large to have
// neighbours, becomes cell 0. There is room to add a few results up.
constexpr int64_t truncate_to_cell(double x) {
    constexpr double LIMIT = 0x1p60;
    return x > -LIMIT && x < LIMIT ? static_cast<int64_t>(x) : 0;
}

// A colour component, nominally from 0 to 1.
constexpr uint8_t color_byte(double component) {
    return static_cast<uint8_t>(truncate_clamped(component * 256, 0, 255));
}

}  // namespace vistrel
