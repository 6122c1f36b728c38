// The command line.
#pragma once

#include <span>
#include <string>

namespace vistrel {

void print_usage();

// Applies the options to the settings. The first two words are the program's path and the scene file's name.
void read_options(std::span<const std::string> words);

}  // namespace vistrel
