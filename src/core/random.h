// The one random sequence. It starts the same in every run and runs on from frame to frame.
#pragma once

#include <cstdint>

namespace vistrel {

uint16_t get_random_word();

// From 0 to 1, both included.
inline double get_random_uniform() { return get_random_word() / 65535.0; }

}  // namespace vistrel
