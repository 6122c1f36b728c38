// The names that an expression may use without defining them: variables, functions and colours.
#pragma once

#include <string>

#include "expr/node.h"

namespace vistrel {

// The node for a name, in lower case, with its arguments or with none. A scene error when there is no such call.
Expr make_call(const std::string& name, ExprList arguments);

// For messages.
const char* function_name(Token kind);

}  // namespace vistrel
