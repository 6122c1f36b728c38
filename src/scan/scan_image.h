#pragma once

#include <string>

namespace vistrel {

// Draws the frame into the buffers and writes them to its file, which is complete even after an abort.
void scan_convert_scene(const std::string& name);

}  // namespace vistrel
