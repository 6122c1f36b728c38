// What is printed around each frame, from status level 1 on.
#pragma once

#include <string>

namespace vistrel {

// For the first and the last frame only.
void show_frame_setup(const std::string& scene_name, const std::string& output_name, long free_memory);

void show_statistics(long preprocess_seconds, long render_seconds, long free_memory);

}  // namespace vistrel
