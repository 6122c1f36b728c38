/*
 * Evaluates an expression tree in two ways. evaluate walks it with plain numbers at a point, while
 * evaluate_expression walks it with intervals over a stretch of a ray and carries the slope along
 * with the value. In both walks the operands are worked out first and then combined by the
 * operator or function above them. compute_function_normal reuses the interval walk on a stretch
 * of no length, where the slope is a partial derivative. A zero divisor or an undefined power only
 * raises a flag, which is acted on once the walk is over.
 */
#include "expr/implicit.h"

#include <numbers>
#include <set>
#include <utility>

#include "core/errors.h"
#include "core/numbers.h"

namespace vistrel {
namespace {

// An operand no further than this below zero is a zero that was rounded.
constexpr double DOMAIN_SLACK = 1e-9;

// Below this operand, ln drops to its stand-in for minus infinity.
constexpr double MIN_LN_OPERAND = 1e-5;
constexpr double LN_OF_ZERO = -10000;

// Steps off a pole or a cusp. Pixels and grids land on those exactly, since both favour round numbers.
constexpr Vector NUDGE{0.61e-7, 0.83e-7, 0.47e-7};

constexpr char NEGATIVE_IN_LN[] = "Negative value in ln";
constexpr char NEGATIVE_IN_LOG[] = "Negative value in log";

bool is_arithmetic(Token kind) {
    return kind == TOK_PLUS || kind == TOK_MINUS || kind == TOK_TIMES || kind == TOK_DIVIDE || kind == TOK_POWER;
}

// Removes rounding noise: -1e-10 becomes 0, while -0.5 ends the program with the complaint. A NaN
// fails both comparisons and passes through.
double non_negative(double x, const char* complaint) {
    if (x < -DOMAIN_SLACK) fatal(stdout, "%s\n", complaint);
    return x <= 0 ? 0 : x;
}

// An interval is wider than the values that it stands for, so only one wholly below zero proves an error.
Interval non_negative(Interval x, const char* complaint) {
    return {std::max(0.0, x.low), non_negative(x.high, complaint)};
}

double floored_ln(double x) { return x < MIN_LN_OPERAND ? LN_OF_ZERO : std::log(x); }

// The set lasts as long as the program, so a kind is reported once however many points meet it.
// The node then counts as 0.
[[gnu::cold]] double ignore(Token kind) {
    static std::set<Token> reported;
    if (reported.insert(kind).second) warn(stdout, "Ignore type: '%d'\n", kind);
    return 0;
}

struct PointEvaluator {
    Vector point;
    bool divided_by_zero = false;

    // Half of all nodes are leaves, which are not worth a call.
    double of(const ExprNode& node) {
        if (node.kind == TOK_VALUE) return node.number;
        if (node.kind == TOK_X) return point.x;
        if (node.kind == TOK_Y) return point.y;
        if (node.kind == TOK_Z) return point.z;
        return of_operation(node);
    }

    double of_operation(const ExprNode& node);
    double of_function(const ExprNode& node);

    // Notes the zero divisor and carries on, so that evaluate can drop the value and try again at
    // a nudged point.
    double divide(double a, double b) {
        divided_by_zero = divided_by_zero || b == 0;
        return a / b;
    }
};

double PointEvaluator::of_operation(const ExprNode& node) {
    if (!is_arithmetic(node.kind)) return of_function(node);
    const double a = of(*node.left);
    const double b = of(*node.right);
    if (node.kind == TOK_PLUS) return a + b;
    if (node.kind == TOK_MINUS) return a - b;
    if (node.kind == TOK_TIMES) return a * b;
    if (node.kind == TOK_DIVIDE) return divide(a, b);
    return b == 2 ? a * a : power(a, b);
}

double PointEvaluator::of_function(const ExprNode& node) {
    switch (node.kind) {
        case TOK_ATAN: return std::atan(of(*node.operand));
        case TOK_COS: return std::cos(of(*node.operand));
        case TOK_EXP: return std::exp(of(*node.operand));
        case TOK_FABS: return std::abs(of(*node.operand));
        case TOK_FLOOR: return std::floor(of(*node.operand));
        case TOK_LN: return floored_ln(non_negative(of(*node.operand), NEGATIVE_IN_LN));
        case TOK_LOG: return std::log10(non_negative(of(*node.operand), NEGATIVE_IN_LOG));
        case TOK_SIN: return std::sin(of(*node.operand));
        case TOK_SQRT: return std::sqrt(non_negative(of(*node.operand), "FATAL: Negative value in sqrt"));
        case TOK_TAN: return std::tan(of(*node.operand));
        default: return ignore(node.kind);
    }
}

// The rules of differentiation, carried out on intervals.

Enclosure operator+(const Enclosure& a, const Enclosure& b) { return {a.value + b.value, a.slope + b.slope}; }
// The operands are taken as independent, so an expression with the range [0, 1] minus itself gives
// [-1, 1] and not 0. That is wider than the truth but still holds it.
Enclosure operator-(const Enclosure& a, const Enclosure& b) { return {a.value - b.value, a.slope - b.slope}; }
Enclosure operator*(double k, const Enclosure& a) { return {k * a.value, k * a.slope}; }

Enclosure operator*(const Enclosure& a, const Enclosure& b) {
    return {a.value * b.value, a.value * b.slope + b.value * a.slope};
}

// The quotient rule, written with the quotient q itself: (a' - q * b') / b. A divisor that may be
// zero lets the value jump, so the slope is then unbounded.
Enclosure operator/(const Enclosure& a, const Enclosure& b) {
    const Interval inverse = reciprocal(b.value);
    const Interval quotient = a.value * inverse;
    return {quotient, b.value.contains(0) ? ALL_REALS : (a.slope - quotient * b.slope) * inverse};
}

Enclosure square_of(const Enclosure& u) { return {square(u.value), (u.value + u.value) * u.slope}; }

Enclosure atan_of(const Enclosure& u) {
    return {{std::atan(u.value.low), std::atan(u.value.high)}, reciprocal(Interval{1, 1} + square(u.value)) * u.slope};
}

Enclosure cos_of(const Enclosure& u) {
    const auto [sin, cos] = compute_wave_ranges(u.value);
    return {cos, -sin * u.slope};
}

Enclosure sin_of(const Enclosure& u) {
    const auto [sin, cos] = compute_wave_ranges(u.value);
    return {sin, cos * u.slope};
}

Enclosure tan_of(const Enclosure& u) {
    const Interval tan = compute_tan_range(u.value);
    return {tan, tan.is_bounded() ? (Interval{1, 1} + square(tan)) * u.slope : ALL_REALS};
}

Enclosure exp_of(const Enclosure& u) {
    const Interval exp = saturated(std::exp(u.value.low), std::exp(u.value.high));
    return {exp, exp * u.slope};
}

// Where the operand changes sign, the slope may take either sign: value [-1, 2] with slope [3, 3]
// gives value [0, 2] and slope [-3, 3].
Enclosure fabs_of(const Enclosure& u) {
    if (u.value.straddles_zero()) return {magnitude(u.value), hull(u.slope, -u.slope)};
    return u.value.low < 0 ? Enclosure{-u.value, -u.slope} : u;
}

Enclosure ln_of(const Enclosure& u) {
    const Interval x = non_negative(u.value, NEGATIVE_IN_LN);
    const Interval ln{floored_ln(x.low), floored_ln(x.high)};
    // Wholly below the threshold, floored_ln is constant and the slope is 0. A stretch that only
    // starts below it may leap from -10000 to about -11.5, hence the unbounded slope on the next
    // line.
    if (x.high < MIN_LN_OPERAND) return {ln, {0, 0}};
    return {ln, x.low < MIN_LN_OPERAND ? ALL_REALS : reciprocal(x) * u.slope};
}

Enclosure log_of(const Enclosure& u) {
    const Interval x = non_negative(u.value, NEGATIVE_IN_LOG);
    return {saturated(std::log10(x.low), std::log10(x.high)), std::numbers::log10e * reciprocal(x) * u.slope};
}

Enclosure sqrt_of(const Enclosure& u) {
    const Interval x = non_negative(u.value, "Negative value in sqrt");
    const Interval root{std::sqrt(x.low), std::sqrt(x.high)};
    // The derivative is 1 / (2 * root): value [4, 9] with slope [1, 1] gives root [2, 3] and slope
    // [1/6, 1/4].
    return {root, reciprocal(root + root) * u.slope};
}

using Rule = Enclosure (*)(const Enclosure& operand);

// Null for a kind without a rule, floor included; of_function then ends the program.
Rule rule_for(Token function) {
    switch (function) {
        case TOK_ATAN: return atan_of;
        case TOK_COS: return cos_of;
        case TOK_EXP: return exp_of;
        case TOK_FABS: return fabs_of;
        case TOK_LN: return ln_of;
        case TOK_LOG: return log_of;
        case TOK_SIN: return sin_of;
        case TOK_SQRT: return sqrt_of;
        case TOK_TAN: return tan_of;
        default: return nullptr;
    }
}

Enclosure constant_power_of(const Enclosure& u, double exponent) {
    const Interval value = compute_pow_range(u.value, exponent);
    // The value breaks off at a pole, or where a fractional exponent meets a base below zero.
    // Otherwise the power rule holds: [1, 2] ^ 3 with slope 1 gives value [1, 8] and slope 3 * [1,
    // 4] = [3, 12].
    const bool breaks_off = (exponent < 0 && u.value.contains(0)) || (u.value.low < 0 && !is_whole(exponent));
    return {value, breaks_off ? ALL_REALS : exponent * compute_pow_range(u.value, exponent - 1) * u.slope};
}

// Handles an exponent that changes along the ray, with the slope v * u^(v-1) * u' + u^v * ln(u) *
// v'. The logarithm rules out a base wholly below zero, which ends the program. A base partly
// below zero keeps its non-negative part and gets an unbounded slope.
Enclosure varying_power_of(const Enclosure& u, const Enclosure& v) {
    static bool reported = false;
    if (!std::exchange(reported, true)) {
        warn(stdout, "Non-zero derivative of power term: [%g, %g]\n", v.slope.low, v.slope.high);
    }
    const Interval base = non_negative(u.value, NEGATIVE_IN_LN);
    // For a fixed non-negative base, the power only rises or only falls with the exponent, so the
    // two end exponents bound those in between.
    const auto raised_to = [&](Interval exponent) {
        return hull(compute_pow_range(base, exponent.low), compute_pow_range(base, exponent.high));
    };
    const Interval value = raised_to(v.value);
    if (u.value.low < 0) return {value, ALL_REALS};
    const Interval ln = saturated(std::log(base.low), std::log(base.high));
    return {value, v.value * raised_to(v.value - Interval{1, 1}) * u.slope + value * ln * v.slope};
}

// A square never reaches below zero, as the product of two intervals does.
bool is_square(const ExprNode& product) {
    // A node used twice is found by its address, and two separate nodes of one variable by their
    // kind. Over [-1, 2], x * x gives [0, 4] as a square but would give [-2, 4] as a product.
    const Token kind = product.left->kind;
    return product.left == product.right ||
           (kind == product.right->kind && (kind == TOK_X || kind == TOK_Y || kind == TOK_Z));
}

// Walks a tree for one stretch of a ray. Each variable starts as the interval between the two end
// points, with its component of the direction as the slope. Nothing resets the flags, so each walk
// needs a new evaluator.
struct RangeEvaluator {
    RangeEvaluator(const Ray& ray, Interval t, const char* unknown_kind)
        : first(ray.at(t.low)),
          last(ray.at(t.high)),
          x{between(first.x, last.x), {ray.direction.x, ray.direction.x}},
          y{between(first.y, last.y), {ray.direction.y, ray.direction.y}},
          z{between(first.z, last.z), {ray.direction.z, ray.direction.z}},
          complaint(unknown_kind) {}

    Enclosure of(const ExprNode& node) {
        if (node.kind == TOK_VALUE) return {saturated(node.number, node.number), {0, 0}};
        if (node.kind == TOK_X) return x;
        if (node.kind == TOK_Y) return y;
        if (node.kind == TOK_Z) return z;
        return of_operation(node);
    }

    Enclosure of_operation(const ExprNode& node);
    Enclosure of_function(const ExprNode& node);
    // Out of line, to keep the frames of the recursion small.
    [[gnu::noinline]] Enclosure of_power(const ExprNode& base, const Enclosure& u, const Enclosure& v);
    void refuse_pole(const ExprNode& base, Interval range, double exponent);

    // Must stay ahead of `x`, `y` and `z`: members are initialized in the order of declaration,
    // and those three read the end points.
    Vector first, last;
    Enclosure x, y, z;
    const char* complaint;
    // Set when a base lies wholly below zero under a fractional exponent. The walk still finishes,
    // and evaluate_expression then discards the result.
    bool undefined = false;
    bool pole_checked = false;
};

Enclosure RangeEvaluator::of_operation(const ExprNode& node) {
    if (!is_arithmetic(node.kind)) return of_function(node);
    const Enclosure a = of(*node.left);
    if (node.kind == TOK_TIMES && is_square(node)) return square_of(a);
    const Enclosure b = of(*node.right);
    if (node.kind == TOK_PLUS) return a + b;
    if (node.kind == TOK_MINUS) return a - b;
    if (node.kind == TOK_TIMES) return node.left->kind == TOK_VALUE ? a.value.low * b : a * b;
    if (node.kind == TOK_DIVIDE) return a / b;
    return node.right->kind == TOK_VALUE && node.right->number == 2 ? square_of(a) : of_power(*node.left, a, b);
}

Enclosure RangeEvaluator::of_function(const ExprNode& node) {
    const Rule rule = rule_for(node.kind);
    if (rule == nullptr) fatal(stdout, "%s: %d\n", complaint, node.kind);
    return rule(of(*node.operand));
}

Enclosure RangeEvaluator::of_power(const ExprNode& base, const Enclosure& u, const Enclosure& v) {
    if (v.slope.low != 0 || v.slope.high != 0) return varying_power_of(u, v);

    // Without a slope the exponent has one value, however wide its interval.
    const double exponent = v.value.middle();
    if (exponent < 0 && u.value.straddles_zero()) refuse_pole(base, u.value, exponent);
    if (u.value.high < 0 && !is_whole(exponent)) undefined = true;
    return constant_power_of(u, exponent);
}

// Only the base's true values can tell a pole from a wide interval. One look keeps the cost of nested powers linear.
void RangeEvaluator::refuse_pole(const ExprNode& base, Interval range, double exponent) {
    if (std::exchange(pole_checked, true)) return;
    const Interval ends = between(evaluate(base, first), evaluate(base, last));
    // Opposite signs at the two ends, beyond rounding, mean that the base passes through zero: x ^
    // -1 from x = -1 to x = 2 ends the program. If the signs agree, the walk goes on and
    // constant_power_of gives an unbounded slope.
    if (ends.is_bounded() && ends.low < -DOMAIN_SLACK && ends.high > DOMAIN_SLACK) {
        fatal(stdout, "Bad power: [%g, %g] ^ %g\n", range.low, range.high, exponent);
    }
}

// Scaled so that its largest component is 1 or -1. Nothing where it vanishes or has no limit.
std::optional<Vector> scaled_gradient(const ExprNode& expression, const Vector& point) {
    Vector gradient{};
    for (int axis = 0; axis < 3; ++axis) {
        Ray along_axis{point, {}};
        along_axis.direction[axis] = 1;
        // A stretch from 0 to 0 makes each variable a single value, so the slope is the partial
        // derivative along this axis. A slope that is not single marks a place without a usable
        // derivative, such as a pole.
        const Interval slope = RangeEvaluator(along_axis, {0, 0}, "Bad exper type in evaluate_dx").of(expression).slope;
        if (!slope.is_single()) return std::nullopt;
        gradient[axis] = slope.low;
    }
    // Dividing by the largest component first keeps tiny gradients usable: 1e-200 squared would
    // round to 0 and leave no length to normalize by.
    const double largest = std::max({std::abs(gradient.x), std::abs(gradient.y), std::abs(gradient.z)});
    if (largest == 0) return std::nullopt;
    return gradient / largest;
}

}  // namespace

// The nudged point is tried only if the exact one divides by zero. The clamp cuts an infinity to
// 1e150 in size but lets a NaN through.
double evaluate(const ExprNode& expression, const Vector& point) {
    for (const Vector& nearby : {point, point + NUDGE}) {
        PointEvaluator evaluator{nearby};
        const double value = evaluator.of(expression);
        if (!evaluator.divided_by_zero) return std::clamp(value, -HUGE_VALUE, HUGE_VALUE);
    }
    // Reached when both points divide by zero, as 1 / (x - x) does everywhere.
    fatal(stdout, "Zero divisor in evaluate_divide1\n");
}

std::optional<Enclosure> evaluate_expression(const ExprNode& expression, const Ray& ray, Interval t) {
    RangeEvaluator evaluator(ray, t, "Bad expression type");
    const Enclosure enclosure = evaluator.of(expression);
    if (evaluator.undefined) return std::nullopt;
    return enclosure;
}

// Tries the nudged point when the gradient vanishes or has no limit, then settles for +x, so even
// a constant expression yields a unit vector.
Vector compute_function_normal(const ExprNode& expression, const Vector& point) {
    for (const Vector& nearby : {point, point + NUDGE}) {
        if (const auto gradient = scaled_gradient(expression, nearby)) return normalized(*gradient);
    }
    return {1, 0, 0};
}

}  // namespace vistrel
