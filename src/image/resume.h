// Taking up an image that was interrupted.
#pragma once

#include <algorithm>
#include <cstdio>
#include <optional>

#include "image/targa.h"

namespace vistrel {

constexpr int bytes_for_bits(int bits) { return std::clamp((bits + 7) / 8, 1, 4); }

// Changes the size and format in `wanted` to the file's, with a warning for each difference. Returns the number
// of pixels that the file holds, having cut it off after them; nothing when it must be written anew.
std::optional<long> resume_image(std::FILE* file, const char* name, TargaHeader& wanted);

}  // namespace vistrel
