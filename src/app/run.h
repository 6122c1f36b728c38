// A whole run, from the command line to the last frame.
#pragma once

#include <span>
#include <string>

namespace vistrel {

using FreeMemory = long (*)();

// `words` is the command line, from the program's own path on. Returns the exit status, unless an error ends
// the program first.
int run(std::span<const std::string> words, FreeMemory free_memory);

}  // namespace vistrel
