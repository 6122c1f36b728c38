#pragma once

#include "expr/node.h"

namespace vistrel {

// For messages: on standard output, with no line end.
void print_expression(const ExprNode& node);

}  // namespace vistrel
