// The value of an expression. Evaluation allocates nothing.
#pragma once

#include <optional>
#include <variant>

#include "core/vector.h"
#include "expr/node.h"

namespace vistrel {

// What the variables read.
struct EvalContext {
    Vector P = {};  // also x, y and z
    Vector W = {};
    Vector N = {};
    Vector I = {};
};

struct Failure {};
using Value = std::variant<Failure, double, Vector>;

// Without a context, as while a scene is read, a variable makes the evaluation fail.
Value eval_node(const EvalContext* context, const ExprNode& node);

// Nothing for a failure, or for a value of the other kind.
std::optional<double> eval_scalar(const EvalContext* context, const ExprNode& node);
std::optional<Vector> eval_vector(const EvalContext* context, const ExprNode& node);

// How visible() reaches the ray tracer: whether light gets along a ray of unit direction. Set at start-up.
inline bool (*light_arrives)(const Ray& ray, double tmin, double tmax) = nullptr;

}  // namespace vistrel
