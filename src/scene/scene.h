// The life of one frame's scene: its tables are allocated, the scene file is read into them, and they are freed.
#pragma once

#include <string>

namespace vistrel {

// With the capacities in the settings; one out of range is fatal.
void allocate_scene_arrays();

// Every fault in the scene is fatal.
void parse_input_file(const std::string& name);

// Also forgets the definitions and the frame's counts.
void free_scene_arrays();

}  // namespace vistrel
