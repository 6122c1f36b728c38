// The life of one frame's scene: its tables are allocated, the scene file is read into them, and they are freed.
#pragma once

#include <string>

#include "core/numbers.h"

namespace vistrel {

// What each table can hold: each is one block of at most 65535 bytes.
inline constexpr Range PRIMITIVE_CAPACITY{1, 16383};
inline constexpr Range LIGHT_CAPACITY{1, 448};
inline constexpr Range SLAB_CAPACITY{1, 2730};
inline constexpr Range QUEUE_CAPACITY{1, 5461};

// With the capacities in the settings; one out of range is fatal. They are judged here, and not where they are
// read, so that a later setting may still mend one.
void allocate_scene_arrays();

// Every fault in the scene is fatal.
void parse_input_file(const std::string& name);

// Also forgets the definitions and the frame's counts.
void free_scene_arrays();

}  // namespace vistrel
