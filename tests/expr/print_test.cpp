/*
 * Captures what print_expression writes for single terms and small trees and compares the text
 * exactly.
 */
#include "expr/print.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

std::string printed(const Expr& node) {
    testing::internal::CaptureStdout();
    print_expression(*node);
    return testing::internal::GetCapturedStdout();
}

struct TermCase {
    Term term;
    std::string text;
};

class PrintedTerm : public testing::TestWithParam<TermCase> {};

TEST_P(PrintedTerm, ShowsTheCoefficientAndThePowers) {
    EXPECT_EQ(printed(make_term_node(GetParam().term)), GetParam().text);
}

// A power of 0 drops the variable and a power of 1 drops the exponent. A coefficient of 1 appears
// only when nothing else would, but -1 is written out.
INSTANTIATE_TEST_SUITE_P(Terms, PrintedTerm,
                         testing::Values(TermCase{{2, 1, 3, 0}, "2*x*y^3"}, TermCase{{1, 2, 0, 0}, "x^2"},
                                         TermCase{{1, 0, 0, 0}, "1"}, TermCase{{-1, 0, 0, 1}, "-1*z"},
                                         TermCase{{0.5, 0, 0, 0}, "0.5"}, TermCase{{3, 0.5, 0, 0}, "3*x^0.5"}));

TEST(PrintedNode, ShowsConstantsAndVectorsAsTheyAreStored) {
    EXPECT_EQ(printed(make_vector_value_node({1, 0.5, -2})), "<1 0.5 -2 >");
    // A constant prints as v and its number, and the X node as xx, so the components run together
    // without separators: v1, xx, v0.
    EXPECT_EQ(printed(make_vector_node(make_value_node(1), make_node(TOK_X), make_value_node(0))), "v1xxv0");
    EXPECT_EQ(printed(make_conditional_node(make_node(TOK_LT, make_node(TOK_Y), make_value_node(2)), make_node(TOK_P),
                                            make_node(TOK_W))),
              "(yy<v2?P:W)");
}

}  // namespace
}  // namespace vistrel
