// Interval arithmetic: a result holds every value that the operation can give for operands from the intervals.
#pragma once

#include <algorithm>
#include <cmath>

namespace vistrel {

// Stands in for infinity, so that no end of an interval is ever infinite or undefined.
inline constexpr double HUGE_VALUE = 1e150;

struct Interval {
    double low, high;

    constexpr bool contains(double x) const { return low <= x && x <= high; }
    constexpr bool straddles_zero() const { return low < 0 && 0 < high; }
    constexpr bool is_single() const { return low == high; }
    constexpr double width() const { return high - low; }
    constexpr double middle() const { return (low + high) / 2; }

    // False when an end comes from `HUGE_VALUE`, even if it has been scaled down since.
    constexpr bool is_bounded() const { return low > -1e100 && high < 1e100; }
};

inline constexpr Interval ALL_REALS{-HUGE_VALUE, HUGE_VALUE};

// An undefined end becomes the widest.
constexpr Interval saturated(double low, double high) {
    return {std::min(std::max(-HUGE_VALUE, low), HUGE_VALUE), std::max(std::min(HUGE_VALUE, high), -HUGE_VALUE)};
}

constexpr Interval between(double a, double b) { return saturated(std::min(a, b), std::max(a, b)); }
constexpr Interval hull(Interval a, Interval b) { return {std::min(a.low, b.low), std::max(a.high, b.high)}; }

constexpr Interval operator-(Interval a) { return {-a.high, -a.low}; }
constexpr Interval operator+(Interval a, Interval b) { return {a.low + b.low, a.high + b.high}; }
constexpr Interval operator-(Interval a, Interval b) { return {a.low - b.high, a.high - b.low}; }
constexpr Interval operator*(double k, Interval a) { return between(k * a.low, k * a.high); }

constexpr Interval operator*(Interval a, Interval b) {
    const double p = a.low * b.low, q = a.low * b.high, r = a.high * b.low, s = a.high * b.high;
    return saturated(std::min(std::min(p, q), std::min(r, s)), std::max(std::max(p, q), std::max(r, s)));
}

constexpr Interval magnitude(Interval a) { return {std::max(std::max(a.low, -a.high), 0.0), std::max(-a.low, a.high)}; }

constexpr Interval square(Interval a) {
    const auto [low, high] = magnitude(a);
    return {std::min(low * low, HUGE_VALUE), std::min(high * high, HUGE_VALUE)};
}

Interval reciprocal(Interval a);

inline bool is_whole(double x) { return std::floor(x) == x; }

// `std::pow`, but quicker for the small whole exponents that surfaces are written with.
double power(double base, double exponent);

// Only a whole exponent takes the part of the base below zero into account.
Interval compute_pow_range(Interval base, double exponent);

struct WaveRanges {
    Interval sin, cos;
};
WaveRanges compute_wave_ranges(Interval angle);

Interval compute_tan_range(Interval angle);

}  // namespace vistrel
