/*
 * Finds the range of operations whose extremes may lie inside the operand's interval and not at
 * its ends. Poles, crests and asymptotes are detected from the two ends and the width alone. Where
 * a pole or an asymptote leaves no useful bound, the result is ALL_REALS.
 */
#include "expr/interval.h"

#include "core/numbers.h"

namespace vistrel {
namespace {

// A sine wave over less than half its period, from its values and slopes at the two ends.
Interval wave_range(double first, double first_slope, double last, double last_slope) {
    Interval range = between(first, last);
    if (first_slope > 0 && last_slope < 0) range.high = 1;
    if (first_slope < 0 && last_slope > 0) range.low = -1;
    return range;
}

}  // namespace

Interval reciprocal(Interval a) {
    if (!a.contains(0)) return saturated(1 / a.high, 1 / a.low);
    if (a.straddles_zero() || a.is_single()) return ALL_REALS;
    return a.low == 0 ? saturated(1 / a.high, HUGE_VALUE) : saturated(-HUGE_VALUE, 1 / a.low);
}

double power(double base, double exponent) {
    constexpr int MAX_FACTORS = 8;
    // The clamp makes the comparison below succeed only for the whole exponents 1 to 8; 0, -2, 2.5
    // and 9 go to `std::pow`.
    const int factors = truncate_clamped(exponent, 1, MAX_FACTORS);
    if (factors != exponent) return std::pow(base, exponent);
    double product = base;
    for (int i = 1; i < factors; ++i) product *= base;
    return product;
}

Interval compute_pow_range(Interval base, double exponent) {
    if (exponent < 0) return reciprocal(compute_pow_range(base, -exponent));
    if (!is_whole(exponent)) {
        base = {std::max(base.low, 0.0), std::max(base.high, 0.0)};
    } else if (is_whole(exponent / 2)) {
        // An even power folds the base about zero: [-3, 2] becomes [0, 3], so its square is [0,
        // 9]. An odd power rises throughout and needs no folding.
        base = magnitude(base);
    }
    return saturated(power(base.low, exponent), power(base.high, exponent));
}

WaveRanges compute_wave_ranges(Interval angle) {
    // From half a period on, the angle may hold both a crest and a trough, which the slopes at the
    // ends cannot show.
    if (angle.width() >= PI) return {{-1, 1}, {-1, 1}};
    const double sin_low = std::sin(angle.low), cos_low = std::cos(angle.low);
    const double sin_high = std::sin(angle.high), cos_high = std::cos(angle.high);
    return {wave_range(sin_low, cos_low, sin_high, cos_high), wave_range(cos_low, -sin_low, cos_high, -sin_high)};
}

Interval compute_tan_range(Interval angle) {
    const Interval range{std::tan(angle.low), std::tan(angle.high)};
    // The tangent rises between asymptotes, so a fall from the first end to the last proves that
    // one was crossed: [1, 2] gives 1.56 and -2.19.
    const bool passes_asymptote = angle.width() >= PI || range.low > range.high;
    return passes_asymptote ? ALL_REALS : range;
}

}  // namespace vistrel
