#pragma once

#include <optional>
#include <string_view>

#include "core/vector.h"

namespace vistrel {

// The name is in lower case, with its words run together or joined by underscores.
std::optional<Vector> lookup_color_name(std::string_view name);

}  // namespace vistrel
