#pragma once

#include <span>
#include <string>
#include <vector>

namespace vistrel {

// Replaces each pattern by the file names it matches, in sorted order. A pattern that matches nothing stays.
std::vector<std::string> expand_wildcards(std::span<const std::string> words);

}  // namespace vistrel
