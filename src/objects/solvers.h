// Real roots of polynomials in one variable. Coefficients come highest power first, and nothing is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace vistrel {

enum RootSolver { SOLVER_FERRARI, SOLVER_VIETA, SOLVER_STURM };

inline constexpr int MAX_STURM_ORDER = 7;

// In the order in which the method finds them.
struct Roots {
    size_t count = 0;
    std::array<double, MAX_STURM_ORDER> values;

    void add(double root) { values[count++] = root; }
    bool empty() const { return count == 0; }
    const double* begin() const { return values.data(); }
    const double* end() const { return values.data() + count; }
};

// The roots from `low` to `high`, both included.
Roots solve_quadratic(const std::array<double, 3>& coeffs, double low, double high);

// All the roots: the range counts only when the cubic turns out to be a quadratic.
Roots solve_cubic(const std::array<double, 4>& coeffs, double low, double high);

// The roots strictly between `low` and `high`.
Roots solve_quartic_ferrari(const std::array<double, 5>& coeffs, double low, double high);
Roots solve_quartic_vieta(const std::array<double, 5>& coeffs, double low, double high);

// The distinct roots in the range, ascending, of a polynomial of order up to `MAX_STURM_ORDER`.
Roots solve_sturm(std::span<const double> coeffs, double low, double high);

Roots solve_quartic(RootSolver solver, const std::array<double, 5>& coeffs, double low, double high);

}  // namespace vistrel
