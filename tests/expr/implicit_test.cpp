/*
 * Checks that evaluating a formula over a stretch of a ray gives bounds on its value and slope
 * that hold and, in simple cases, are exact. Random formulas are sampled along random rays and
 * compared with the separate evaluator eval_scalar, and fixed formulas with intervals worked out
 * by hand. Further tests cover values and normals at single points, deep nesting, printed warnings
 * and the messages that end the run.
 */
#include "expr/implicit.h"

#include "expr/eval.h"
#include "support/fatal.h"
#include "support/formula.h"
#include "support/vectors.h"

namespace vistrel {
namespace {

using namespace formula;

// Starts at the origin with a unit direction, so the distance t equals x: an interval of t reads
// as one of x, and a slope as the derivative by x.
constexpr Ray X_AXIS{{0, 0, 0}, {1, 0, 0}};

// No operand leaves its domain, though its interval often does, and some reach its edge or a pole.
Formula random_formula(Dice& dice, int depth) {
    if (depth == 0) return std::array<Formula, 4>{x, y, z, dice.between(-2, 2)}[dice.engine() % 4];
    const Formula a = random_formula(dice, depth - 1);
    const Formula b = random_formula(dice, depth - 1);
    // Writing the square as a * (a + 0) gives the product two different operands. With a in [-1,
    // 2] the plain product rule yields [-2, 4], so the interval dips below zero while the value
    // stays at 0.01 or more.
    const Formula positive = a * (a + 0) + 0.01;
    const std::array choices{a + b,
                             a - b,
                             a * b,
                             a * a,
                             a / (b + 0.1),
                             a / raised(b + 0.1, 2),
                             raised(a, 2),
                             raised(a, 3),
                             raised(a, 4),
                             raised(positive, -1),
                             raised(a * a, -1),
                             raised(-1 * (a * a), -3),
                             raised(positive, dice.between(-2, 2)),
                             raised(positive, call(TOK_SIN, b)),
                             call(TOK_SIN, a),
                             call(TOK_COS, a),
                             call(TOK_TAN, a),
                             call(TOK_ATAN, a),
                             call(TOK_FABS, a),
                             call(TOK_EXP, call(TOK_ATAN, a)),
                             call(TOK_SQRT, positive),
                             call(TOK_SQRT, a * (a + 0)),
                             call(TOK_LN, positive),
                             call(TOK_LN, a * (a + 0) + 1e-4),
                             call(TOK_LOG, positive)};
    return choices[dice.engine() % choices.size()];
}

bool holds(Interval range, double value, double slack) {
    return range.low - slack <= value && value <= range.high + slack;
}

// The values come from the evaluator of textures. A difference quotient is the slope at some point in between.
TEST(Implicit, EnclosuresHoldEveryValueAndSlope) {
    Dice dice;
    for (int trial = 0; trial < 4000; ++trial) {
        const Expr expression = random_formula(dice, 1 + trial % 3).node;
        const Ray ray{dice.within(2), dice.direction()};
        const Interval t{0, std::pow(10, dice.between(-2, 0.7))};
        const auto value_at = [&](double distance) {
            const EvalContext context{.P = ray.at(distance)};
            return *eval_scalar(&context, *expression);
        };
        const auto [value, slope] = evaluate_expression(*expression, ray, t).value();
        // Where the last digits of an operand decide the value, as they do for the sine of a huge number, no two
        // ways to work it out agree.
        const auto is_steady = [&](double distance, double found) {
            return std::abs(value_at(distance + 1e-12) - found) < 1e-7 * (1 + std::abs(found));
        };
        const double step = t.high / 16;
        for (int i = 0; i < 16; ++i) {
            const double here = value_at(i * step);
            const double next = value_at((i + 1) * step);
            // The negated comparison also skips sums that are not a number, which a plain >= 1e6
            // would let through.
            if (!(std::abs(here) + std::abs(next) < 1e6) || !is_steady(i * step, here)) continue;
            const double slack = 1e-6 * (1 + std::abs(here) + std::abs(next));
            ASSERT_NEAR(evaluate(*expression, ray.at(i * step)), here, slack) << trial;
            ASSERT_TRUE(holds(value, here, slack)) << trial;
            // An error in the two values is divided by the step along with their difference, so
            // the slack is too: 1e-6 over a step of 0.01 becomes 1e-4.
            ASSERT_TRUE(holds(slope, (next - here) / step, slack / step)) << trial;
        }
    }
}

// cos over [1, 4] passes its minimum -1 at pi, so only the upper bound, cos 1, comes from an end.
// Its slope -sin x reaches -1 at pi / 2 and is largest at 4. tan over [1, 2] crosses its pole near
// 1.57, which leaves no bound at all.
TEST(Implicit, EnclosuresAreAsTightAsWorkedOutByHand) {
    const struct {
        Formula expression;
        Interval t, value, slope;
    } cases[] = {
        {x * x, {-2, 3}, {0, 9}, {-4, 6}},
        {raised(x, 3), {-3, -2}, {-27, -8}, {12, 27}},
        {-1 / x, {0, 2}, {-HUGE_VALUE, -0.5}, ALL_REALS},
        {raised(x, -1), {-2, 0}, {-HUGE_VALUE, -0.5}, ALL_REALS},
        {call(TOK_COS, x), {1, 4}, {-1, std::cos(1)}, {-1, -std::sin(4)}},
        {call(TOK_TAN, x), {1, 2}, ALL_REALS, ALL_REALS},
        {call(TOK_FABS, x), {-1, 2}, {0, 2}, {-1, 1}},
        {call(TOK_LN, x), {0, 1}, {-10000, 0}, ALL_REALS},
        // The interval of the product reaches below zero, though no value of it does.
        {call(TOK_SQRT, x * (x + 0)), {-1, 2}, {0, 2}, ALL_REALS},
    };
    for (const auto& [expression, t, value, slope] : cases) {
        const Enclosure found = evaluate_expression(*expression.node, X_AXIS, t).value();
        EXPECT_THAT(found.value, testing::FieldsAre(value.low, value.high));
        EXPECT_THAT(found.slope, testing::FieldsAre(slope.low, slope.high));
    }
}

TEST(Implicit, SpecialPointsHaveValuesAndNormals) {
    const Formula r = call(TOK_SQRT, x * x + z * z);
    // At x = z = 0 the quotient is 0 / 0 and must come out as its limit 1, which makes the value
    // at height 3 equal to 2.
    const Formula ripple = y - call(TOK_SIN, r) / r;
    EXPECT_NEAR(evaluate(*ripple.node, {0, 3, 0}), 2, 1e-6);
    EXPECT_THAT(compute_function_normal(*ripple.node, {0, 1, 0}), IsNear({0, 1, 0}, 1e-6));
    EXPECT_THAT(compute_function_normal(*raised(z, 3).node, {}), IsNear({0, 0, 1}));
    EXPECT_EQ(evaluate(*call(TOK_LN, x).node, {1e-6, 0, 0}), -10000);
    // A negative operand this close to zero counts as zero, while -1 ends the run, as tested
    // below.
    EXPECT_EQ(evaluate(*call(TOK_SQRT, x).node, {-1e-16, 0, 0}), 0);
    EXPECT_EQ(evaluate(*call(TOK_FLOOR, x).node, {-0.5, 0, 0}), -1);
}

TEST(Implicit, TheDeepestExpressionFitsOnTheStack) {
    Formula nested = x;
    while (nested.node->depth < MAX_EXPRESSION_DEPTH) nested = raised(nested, -1);
    // Each reciprocal turns [1, 2] into [0.5, 1] or back, exactly in binary, so the expected
    // result is that of an odd number of them.
    EXPECT_THAT(evaluate_expression(*nested.node, X_AXIS, {1, 2}).value().value, testing::FieldsAre(0.5, 1));
}

TEST(Implicit, WarnsOnlyOnce) {
    testing::internal::CaptureStdout();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(evaluate(*call(TOK_COSH, x).node, {}), 0);
        // The exponent x has slope 1 along this ray, which is the [1, 1] in the message. Both
        // warnings must appear once though the loop provokes them twice.
        evaluate_expression(*raised(2, x).node, X_AXIS, {0, 1});
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Ignore type: '284'\nNon-zero derivative of power term: [1, 1]\n");
}

TEST(Implicit, OperandsOutsideTheirDomainEndTheRun) {
    const std::pair<Formula, const char*> at_a_point[] = {
        {call(TOK_SQRT, x), "FATAL: Negative value in sqrt\n"},
        {call(TOK_LN, x), "Negative value in ln\n"},
        {call(TOK_LOG, x), "Negative value in log\n"},
        {x / (y - y), "Zero divisor in evaluate_divide1\n"},
    };
    for (const auto& bad : at_a_point) EXPECT_FATAL(evaluate(*bad.first.node, {-1, 0, 0}), bad.second);

    // Over [-1, 2] the operand x - 3 lies in [-4, -1], wholly below zero. For the reciprocal, zero
    // lies inside the interval; where it is only an end, as in the hand-worked [-2, 0], there is
    // an enclosure instead.
    const std::pair<Formula, const char*> along_a_ray[] = {
        {call(TOK_SQRT, x - 3), "Negative value in sqrt\n"}, {call(TOK_LN, x - 3), "Negative value in ln\n"},
        {call(TOK_LOG, x - 3), "Negative value in log\n"},   {raised(x - 3, x), "Negative value in ln\n"},
        {raised(x, -1), "Bad power: \\[-1, 2\\] \\^ -1\n"},  {call(TOK_FLOOR, x), "Bad expression type: 308\n"},
    };
    for (const auto& bad : along_a_ray) EXPECT_FATAL(evaluate_expression(*bad.first.node, X_AXIS, {-1, 2}), bad.second);

    EXPECT_FATAL(compute_function_normal(*call(TOK_FLOOR, x).node, {}), "Bad exper type in evaluate_dx: 308\n");
}

}  // namespace
}  // namespace vistrel
