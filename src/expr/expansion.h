// Multiplying an expression out into a polynomial in x, y and z.
#pragma once

#include <vector>

#include "expr/node.h"

namespace vistrel {

inline constexpr int MAX_POLYNOMIAL_ORDER = 7;

// The coefficients go by falling power of x, then of y, then of z. For order 2: xx, xy, xz, x, yy, yz, y, zz, z, 1.
struct Polynomial {
    int order;
    std::vector<double> coeffs;
};

// Quotients, calls and negative powers are reported and left out. An order that is too high ends the program.
Polynomial expand_polynomial(const Expr& expression);

}  // namespace vistrel
