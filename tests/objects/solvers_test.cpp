/*
 * Checks the polynomial root finders against known roots, with coefficients written from the
 * highest power down. Polynomials are given outright or multiplied out from chosen roots by
 * with_roots. Results go through listed where the order of the roots is part of the test, and
 * through sorted where the methods may differ in it.
 */
#include "objects/solvers.h"

#include <vector>

#include "core/numbers.h"
#include "support/vectors.h"

namespace vistrel {
namespace {

using Numbers = std::vector<double>;

Numbers listed(const Roots& roots) { return {roots.begin(), roots.end()}; }

Numbers sorted(const Roots& roots) {
    Numbers numbers = listed(roots);
    std::ranges::sort(numbers);
    return numbers;
}

// In this order, each to within a fraction of itself.
auto Are(const Numbers& expected, double tolerance = 1e-9) {
    std::vector<testing::Matcher<double>> matchers;
    // The allowance scales with the root, so an expected 0 has none and must come out exactly.
    for (const double x : expected) matchers.push_back(testing::DoubleNear(x, tolerance * std::abs(x)));
    return testing::ElementsAreArray(matchers);
}

// `factor` times x - root, for each root.
Numbers with_roots(const Numbers& roots, Numbers factor = {1}) {
    for (const double root : roots) {
        factor.push_back(0);
        // Going from the last coefficient back keeps factor[i - 1] at its old value: with root 2,
        // {1, -1} grows to {1, -1, 0} and becomes {1, -3, 2}.
        for (size_t i = factor.size() - 1; i > 0; --i) factor[i] -= root * factor[i - 1];
    }
    return factor;
}

template <size_t N>
std::array<double, N> fixed(const Numbers& numbers) {
    std::array<double, N> array{};
    std::ranges::copy(numbers, array.begin());
    return array;
}

TEST(Solvers, Quadratic) {
    // Both roots lie on the bounds, and both are kept.
    EXPECT_THAT(listed(solve_quadratic({1, -3, 2}, 1, 2)), Are({2, 1}));
    EXPECT_THAT(listed(solve_quadratic({-1, -3, -2}, -9, 9)), Are({-2, -1}));
    EXPECT_THAT(listed(solve_quadratic({1, -3, 2}, 0, 1.5)), Are({1}));
    EXPECT_THAT(listed(solve_quadratic({1, -2, 1}, -9, 9)), Are({1}));
    EXPECT_THAT(listed(solve_quadratic({0, 2, -1}, -9, 9)), Are({0.5}));
    // The textbook formula would lose this root: sqrt(4 + 4e-17) rounds to 2, and -2 + 2 gives 0.
    EXPECT_THAT(listed(solve_quadratic({1e-17, 2, -1}, -9, 9)), Are({0.5}));
    EXPECT_TRUE(solve_quadratic({1, 0, 1}, -9, 9).empty());
    EXPECT_TRUE(solve_quadratic({0, 0, 1}, -9, 9).empty());
}

TEST(Solvers, Cubic) {
    for (const Numbers& roots : {Numbers{1, 3, 2}, {-1, 1, 0}, {2, 2, 2}, {1, 1e12, 2}, {-1e9, 1e9, 1e-3}}) {
        // Bounds of 0 and 0 set no limit here: roots on either side are expected back. A triple
        // root comes three times, while the quadratic gives its double root once.
        EXPECT_THAT(listed(solve_cubic(fixed<4>(with_roots(roots)), 0, 0)), Are(roots));
    }
    EXPECT_THAT(listed(solve_cubic(fixed<4>(with_roots({1e-3}, {1, 1e9, 1e18})), 0, 0)), Are({1e-3}));
    EXPECT_THAT(listed(solve_cubic({0, 1, -3, 2}, 0, 1.5)), Are({1}));
}

TEST(Solvers, EachQuarticMethodHasItsOwnOrder) {
    const std::array<double, 5> across_a_torus{1, -20, 140, -400, 384};
    EXPECT_THAT(listed(solve_quartic_vieta(across_a_torus, 0, 10)), Are({2, 8, 6, 4}));
    EXPECT_THAT(listed(solve_quartic_ferrari(across_a_torus, 0, 10)), Are({6, 4, 8, 2}));
    EXPECT_THAT(listed(solve_sturm(across_a_torus, 0, 10)), Are({2, 4, 6, 8}));
}

TEST(Solvers, AwkwardQuarticsByEveryMethod) {
    const struct {
        Numbers coeffs, roots;
    } cases[] = {
        {{1, 0, -5, 0, 4}, {-1, 1, 2}},
        {{1, 0, 0, 0, -1e-12}, {-0.001, 0.001}},
        {{1, 0, 5, 0, 4}, {}},
        {{0, 0, 0, 0, 0}, {}},
        {{0, 1, -2, -13, -10}, {-1, 5}},
        {with_roots({-7, 0, 1, 2}), {0, 1, 2}},
        {with_roots({1, 2, 3, 1e5}), {1, 2, 3}},
        {with_roots({-1, 1e-9, 1, 2 + 1e-7}, {1e-30}), {-1, 1e-9, 1, 2 + 1e-7}},
        {{1, NAN, 0, 0, -1}, {}},
        {{1, 0, -INFINITE, 0, 1}, {}},
    };
    for (const auto& [coeffs, roots] : cases) {
        for (const RootSolver solver : {SOLVER_FERRARI, SOLVER_VIETA, SOLVER_STURM}) {
            // The bounds cut off the roots -2, -7 and 1e5 of the cases above.
            EXPECT_THAT(sorted(solve_quartic(solver, fixed<5>(coeffs), -1.5, 100)), Are(roots))
                << testing::PrintToString(coeffs) << " by method " << solver;
        }
    }
}

TEST(Solvers, SturmCountsEachRootOnce) {
    const Numbers one_to_seven{1, 2, 3, 4, 5, 6, 7};
    EXPECT_THAT(listed(solve_sturm(with_roots(one_to_seven), 0, 10)), Are(one_to_seven));
    EXPECT_THAT(listed(solve_sturm(with_roots(one_to_seven), -INFINITE, INFINITE)), Are(one_to_seven));
    // A root at the lower bound counts, one at the upper bound does not.
    EXPECT_THAT(listed(solve_sturm(with_roots({1, 2, 3}), 1, 3)), Are({1, 2}));
    EXPECT_THAT(listed(solve_sturm(with_roots({0.1, 0.1, 0.7, 0.7, 0.7}), 0, 10)), Are({0.1, 0.7}));
}

TEST(Solvers, FindKnownRootsOfMixedSizesAtAnyScale) {
    Dice dice;
    for (size_t trial = 0; trial < 3000; ++trial) {
        const double scale = std::pow(10, dice.between(-8, 8));
        Numbers roots{scale};
        // Neighbours differ in size by a factor from about 1.26 up to about 2 or 10000, so no two
        // roots nearly coincide.
        const double widest_gap = trial % 2 == 0 ? 0.3 : 4;
        while (roots.size() <= trial % 5) roots.push_back(roots.back() * std::pow(10, dice.between(0.1, widest_gap)));
        for (double& root : roots) root = std::copysign(root, dice.between(-1, 1));
        std::ranges::sort(roots);

        const double reach = scale * std::pow(10, dice.between(-2, 2));
        // The middle coefficient is at most reach in size, so the discriminant is at most -3 *
        // square(reach) and no real root is added.
        const Numbers rootless = trial % 3 == 0 ? Numbers{1} : Numbers{1, reach * dice.between(-1, 1), square(reach)};
        const Numbers coeffs = with_roots(roots, rootless);
        ASSERT_THAT(listed(solve_sturm(coeffs, -1e30, 1e30)), Are(roots, 1e-7));
        // Five coefficients come from four roots alone, as in trial 3, or from two and the
        // quadratic, as in trial 1.
        if (coeffs.size() != 5) continue;
        ASSERT_THAT(sorted(solve_quartic_ferrari(fixed<5>(coeffs), -1e30, 1e30)), Are(roots, 1e-7));
        ASSERT_THAT(sorted(solve_quartic_vieta(fixed<5>(coeffs), -1e30, 1e30)), Are(roots, 1e-7));
    }
}

}  // namespace
}  // namespace vistrel
