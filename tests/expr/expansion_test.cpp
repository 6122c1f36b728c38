/*
 * Expands formula trees into polynomials in x, y and z and checks the order and the coefficients
 * that come out. Terms that are no polynomial are either reported on standard output and left out,
 * with the rest still returned, or end in a fatal error when nothing usable can be made of the
 * whole.
 */
#include "expr/expansion.h"

#include <gmock/gmock.h>

#include "core/numbers.h"
#include "support/fatal.h"
#include "support/formula.h"

namespace vistrel {
namespace {

using namespace formula;

TEST(Expansion, GivesTheCoefficientsWorkedOutByHand) {
    const struct {
        Formula expression;
        // The order that is left once terms have cancelled: the two 20th powers vanish and leave
        // z, of order 1. A coefficient as small as 1e-11 counts as zero and does not raise the
        // order either.
        int order;
        // Falling powers of x, then of y, then of z. Order 2 runs x^2, xy, xz, x, y^2, yz, y, z^2,
        // z, 1, so the 3 in the third case belongs to x.
        std::vector<double> coeffs;
    } cases[] = {
        {raised(x + 1, 2), 2, {1, 0, 0, 2, 0, 0, 0, 0, 0, 1}},
        {radius_squared - 1, 2, {1, 0, 0, 0, 1, 0, 0, 1, 0, -1}},
        {1 - (x - 2 * y) * (z - 3), 2, {0, 0, -1, 3, 0, 2, -6, 0, 0, 1}},
        {z - raised(x + y, 3), 3, {-1, -3, 0, 0, -3, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {x * y - y * x, 0, {0}},
        {1e-11 * x * x + y, 1, {0, 1, 0, 0}},
        {raised(x + y + z + 1, 20) - raised(1 + z + y + x, 20) + z, 1, {0, 0, 1, 0}},
        {raised(x, -1) * raised(2 * x, 2) - raised(call(TOK_SIN, x), 0), 1, {4, 0, 0, -1}},
        // An exponent loses its variables, and a power its fraction.
        {raised(x, y) + raised(y, 1.5) + raised(z + 1, 1.9), 1, {1, 1, 1, 1}},
    };
    for (const auto& [expression, order, coeffs] : cases) {
        EXPECT_THAT(expand_polynomial(expression.node), testing::FieldsAre(order, coeffs));
    }
}

TEST(Expansion, ReportsWhatItLeavesOut) {
    const Formula sine = call(TOK_SIN, x);
    // Every case leaves just y, so one check of the coefficients serves them all. A factor is
    // spread over a sum first: 2 * (0.5 * y + sin) keeps y and omits 2 * sin.
    const std::pair<Formula, std::string> cases[] = {
        {y + x / 2, "(x/2)"},
        {y - (1 + x * x) / 2, "((-1+-1*x^2)/2)"},
        {y - sine, "sin(xx)"},
        {y - 2 * sine, "(-2*sin(xx))"},
        {2 * (0.5 * y + sine), "(2*sin(xx))"},
        {y + (x + 1) * sine, "((x+1)*sin(xx))"},
        {y + raised(z, 9) * raised(x, -1), "x^-1*z^9"},
        {y + raised(x + 1, -2), "((x+1)^-2)"},
    };
    for (const auto& [expression, omitted] : cases) {
        testing::internal::CaptureStdout();
        const Polynomial rest = expand_polynomial(expression.node);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), " { Omitting term: " + omitted + "} \n");
        EXPECT_THAT(rest.coeffs, testing::ElementsAre(0, 1, 0, 0));
    }
}

TEST(Expansion, RefusesWhatCannotBecomeASurface) {
    Formula doubled = x + call(TOK_SIN, y);
    // Twelve squarings raise the sum to the power 2^12 = 4096.
    for (int i = 0; i < 12; ++i) doubled = doubled * doubled;
    // The messages are patterns, hence the escaped brackets and the optional sign, as a NaN may
    // print with or without one.
    const std::pair<Formula, const char*> cases[] = {
        {raised(x + 1, 8), "order 8, the highest order allowed is 7\n"},
        {raised(x + y, 35), "order 35, this would require more memory\nthat can be handled at one time"},
        {raised(x, 1e300), "would require more memory"},
        {raised(x + y, 1e9), "too large to expand"},
        {doubled, "too large to expand"},
        {raised(x, y + 1), "Invalid expression as power: \\(y\\+1\\)\n"},
        {raised(x + y, Formula(INFINITE) - INFINITE), "Invalid expression as power: -?nan\n"},
        {raised(x + call(TOK_SIN, x), 2), "Simplification failed\n"},
    };
    for (const auto& refused : cases) EXPECT_FATAL(expand_polynomial(refused.first.node), refused.second);
}

}  // namespace
}  // namespace vistrel
