#pragma once

#include "scene/grammar.h"

namespace vistrel {

// A name is classified by what is defined at the moment it is read.
Parser::symbol_type scan_token();

}  // namespace vistrel
