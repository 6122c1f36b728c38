#pragma once

#include <string>

namespace vistrel {

// Traces the frame into its file, or what is left of it when resuming. An abort leaves a file that can be resumed.
void raytrace_image(const std::string& name);

}  // namespace vistrel
