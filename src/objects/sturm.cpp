// Roots of any order: a Sturm sequence counts them, bisection parts them, and Newton's method finishes each.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "objects/solvers.h"

namespace vistrel {
namespace {

// A step this small, relative to the root, is the last one.
constexpr double ROOT_TOLERANCE = 1e-10;
constexpr int MAX_ROOT_ITERATIONS = 256;

// How far cancellation may magnify the rounding errors of a sequence before its counts are in doubt.
constexpr double MAX_ERROR_GROWTH = 1e8;

// A value this small beside the terms that sum to it may as well be zero.
constexpr double ROUNDING_ERROR = 4 * std::numeric_limits<double>::epsilon();

// Highest power first.
using Polynomial = std::span<const double>;
using Coefficients = std::array<double, MAX_STURM_ORDER + 1>;

double evaluate_horner(Polynomial p, double x) {
    double value = p.front();
    for (const double coeff : p.subspan(1)) value = value * x + coeff;
    return value;
}

Polynomial differentiate(Polynomial p, Coefficients& room) {
    const size_t order = p.size() - 1;
    for (size_t i = 0; i < order; ++i) room[i] = static_cast<double>(order - i) * p[i];
    return {room.data(), order};
}

// No root is this far from zero (Fujiwara's bound, rounded up).
double root_bound(Polynomial p) {
    const double lead_exponent = std::logb(p.front());
    double exponent = std::numeric_limits<float>::min_exponent;
    for (size_t i = 1; i < p.size(); ++i) {
        exponent = std::max(exponent, (std::logb(p[i]) + 1 - lead_exponent) / static_cast<double>(i));
    }
    return std::exp2(exponent + 1);
}

// The only root from `low` up to `high`. A Newton step that strays or gains too little gives way to bisection.
double refine_polynomial_root(Polynomial p, double low, double high) {
    const double at_low = evaluate_horner(p, low);
    if (at_low == 0) return low;
    double x = (low + high) / 2;
    double last_step = high - low;
    for (int round = 0; round < MAX_ROOT_ITERATIONS; ++round) {
        double value = p.front();
        double slope = 0;
        for (const double coeff : p.subspan(1)) {
            slope = slope * x + value;
            value = value * x + coeff;
        }
        if (value == 0) break;
        ((value < 0) == (at_low < 0) ? low : high) = x;
        double next = x - value / slope;
        if (!(low <= next && next <= high && 2 * std::abs(next - x) < last_step)) next = (low + high) / 2;
        last_step = std::abs(next - x);
        x = next;
        if (last_step <= ROOT_TOLERANCE * std::abs(x)) break;
    }
    return x;
}

// A polynomial, its derivative, and then each the negated remainder of the two before, down to a constant.
struct SturmSequence {
    size_t order;
    std::array<Coefficients, MAX_STURM_ORDER + 1> members;

    Polynomial operator[](size_t k) const { return {members[k].data(), order + 1 - k}; }
};

// Leaves in `rest` the negated remainder of `u` by `v`, which is one order lower, scaled to lead with 1 or -1.
// Returns the most that cancellation magnified an error: infinite when the leading coefficient vanished.
double compute_sturm_remainder(Polynomial u, Polynomial v, Coefficients& rest) {
    const double slope = u[0] / v[0];
    const double offset = (u[1] - slope * v[1]) / v[0];
    const double offset_size = std::max(std::abs(offset), std::abs(u[1] / v[0]));
    double growth = 1;
    for (size_t i = 2; i < u.size(); ++i) {
        const double shifted = i < v.size() ? slope * v[i] : 0;
        const double largest_term = std::max({std::abs(shifted), offset_size * std::abs(v[i - 1]), std::abs(u[i])});
        rest[i - 2] = shifted + offset * v[i - 1] - u[i];
        if (largest_term > 0) growth = std::max(growth, largest_term / std::abs(rest[i - 2]));
    }
    const double scale = 1 / std::abs(rest[0]);
    if (!std::isfinite(scale * rest[0])) return INFINITE;
    for (size_t i = 2; i < u.size(); ++i) rest[i - 2] *= scale;
    return growth;
}

// False when rounding has spoilt the sequence, as it does near a multiple root or beside a very distant one.
bool build_sturm_sequence(Polynomial p, SturmSequence& sequence) {
    sequence.order = p.size() - 1;
    std::ranges::copy(p, sequence.members[0].begin());
    differentiate(p, sequence.members[1]);
    double error_growth = 1;
    for (size_t k = 2; k <= sequence.order; ++k) {
        error_growth *= compute_sturm_remainder(sequence[k - 2], sequence[k - 1], sequence.members[k]);
        if (!(error_growth < MAX_ERROR_GROWTH)) return false;
    }
    return true;
}

// Falls by one just past each root.
int count_sign_changes(const SturmSequence& sequence, double x) {
    int changes = 0;
    double previous = evaluate_horner(sequence[0], x);
    for (size_t k = 1; k <= sequence.order; ++k) {
        double value = evaluate_horner(sequence[k], x);
        if (value == 0) value = previous;
        if (previous == 0 || (previous < 0) != (value < 0)) ++changes;
        previous = value;
    }
    return changes;
}

struct Probe {
    double x;
    int changes;
};

void bisect_roots(const SturmSequence& sequence, Probe low, Probe high, int rounds_left, Roots& roots) {
    const int count = low.changes - high.changes;
    if (count <= 0) return;
    if (count == 1 || rounds_left == 0) {
        roots.add(refine_polynomial_root(sequence[0], low.x, high.x));
        return;
    }
    const double x = (low.x + high.x) / 2;
    // The clamp keeps rounding from making up more roots than there is room for.
    const Probe middle{x, std::clamp(count_sign_changes(sequence, x), high.changes, low.changes)};
    bisect_roots(sequence, low, middle, rounds_left - 1, roots);
    bisect_roots(sequence, middle, high, rounds_left - 1, roots);
}

// Zero where the polynomial touches the axis as nearly as rounding can tell.
double value_at_turn(Polynomial p, double x) {
    double terms = 0;
    for (const double coeff : p) terms = terms * std::abs(x) + std::abs(coeff);
    const double value = evaluate_horner(p, x);
    return std::abs(value) <= ROUNDING_ERROR * terms ? 0 : value;
}

// The slower way, which needs no sequence: from one root of the derivative to the next there is at most one root.
Roots solve_between_turns(Polynomial p, double low, double high) {
    Roots roots;
    double at_low = evaluate_horner(p, low);
    const auto advance = [&](double x, double value) {
        if (at_low == 0) {
            roots.add(low);
        } else if (value != 0 && (value < 0) != (at_low < 0)) {
            roots.add(refine_polynomial_root(p, low, x));
        }
        low = x;
        at_low = value;
    };
    Coefficients room;
    for (const double turn : solve_sturm(differentiate(p, room), low, high)) {
        if (turn > low) advance(turn, value_at_turn(p, turn));
    }
    advance(high, evaluate_horner(p, high));
    return roots;
}

}  // namespace

Roots solve_sturm(std::span<const double> coeffs, double low, double high) {
    Roots roots;
    while (!coeffs.empty() && coeffs.front() == 0) coeffs = coeffs.subspan(1);
    if (coeffs.size() < 2 || !std::ranges::all_of(coeffs, [](double c) { return std::isfinite(c); })) return roots;

    const double bound = root_bound(coeffs);
    low = std::max(low, -bound);
    high = std::min(high, bound);
    if (!(low < high)) return roots;

    SturmSequence sequence;
    if (!build_sturm_sequence(coeffs, sequence)) return solve_between_turns(coeffs, low, high);
    bisect_roots(sequence, {low, count_sign_changes(sequence, low)}, {high, count_sign_changes(sequence, high)},
                 MAX_ROOT_ITERATIONS, roots);
    return roots;
}

}  // namespace vistrel
