// `if` and `else`. A branch that is not taken is still parsed, but nothing in it has any effect.
#pragma once

#include "expr/node.h"

namespace vistrel {

bool is_branch_active();

// The condition is null within a branch that is not taken.
void begin_if(const Expr& condition);
void begin_else();
void end_if();

}  // namespace vistrel
