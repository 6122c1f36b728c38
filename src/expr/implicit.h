// The expression of a function surface, at a point and along a ray. It may hold x, y, z, numbers, the arithmetic
// operators and a few functions. An operand outside its function's domain ends the program.
#pragma once

#include <optional>

#include "expr/interval.h"
#include "expr/node.h"

namespace vistrel {

// Never infinite. NaN where the expression is undefined, as a fractional power of a negative number is.
double evaluate(const ExprNode& expression, const Vector& point);

// What an expression does over a stretch of a ray.
struct Enclosure {
    Interval value;
    Interval slope;  // by the distance along the ray; unbounded where the value may jump or break off
};

// Nothing when the expression is undefined all the way.
std::optional<Enclosure> evaluate_expression(const ExprNode& expression, const Ray& ray, Interval t);

// Of unit length, towards greater values.
Vector compute_function_normal(const ExprNode& expression, const Vector& point);

}  // namespace vistrel
