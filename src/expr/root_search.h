// Where an expression changes sign along a ray.
#pragma once

#include "core/hit_list.h"
#include "expr/interval.h"
#include "expr/node.h"

namespace vistrel {

// Adds a hit on `object` for each crossing in the range, nearest first, until the list is full. Says whether there
// were any.
bool solve_function_interval(const Object& object, const Ray& ray, const ExprNode& expression, Interval range,
                             HitList& hits);

}  // namespace vistrel
