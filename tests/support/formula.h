// Expression trees written as C++.
#pragma once

#include <utility>

#include "expr/node.h"

namespace vistrel::formula {

// Both constructors are implicit, so numbers and trees mix in one expression: 2 * x becomes
// TOK_TIMES over a value node and the node of x.
struct Formula {
    Formula(Expr tree) : node(std::move(tree)) {}
    Formula(double number) : node(make_value_node(number)) {}
    Expr node;
};

inline const Formula x = make_node(TOK_X), y = make_node(TOK_Y), z = make_node(TOK_Z);

inline Formula operator+(const Formula& a, const Formula& b) { return make_node(TOK_PLUS, a.node, b.node); }
inline Formula operator-(const Formula& a, const Formula& b) { return make_node(TOK_MINUS, a.node, b.node); }
inline Formula operator*(const Formula& a, const Formula& b) { return make_node(TOK_TIMES, a.node, b.node); }
inline Formula operator/(const Formula& a, const Formula& b) { return make_node(TOK_DIVIDE, a.node, b.node); }
// A named call because ^ binds more loosely than + in C++: raised(x, 2) + 1 keeps the power as the
// left operand.
inline Formula raised(const Formula& a, const Formula& b) { return make_node(TOK_POWER, a.node, b.node); }
inline Formula call(Token function, const Formula& a) { return make_function1_node(function, a.node); }

// Must stay below x, y and z, whose nodes it reads during initialization.
inline const Formula radius_squared = x * x + y * y + z * z;

}  // namespace vistrel::formula
