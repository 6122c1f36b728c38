// Targa pictures held in memory, for image maps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"

namespace vistrel {

// Pixels and colour map are kept as the file stores them; row 0 is the file's first, whatever its origin.
struct Picture {
    int width = 0;
    int height = 0;
    size_t bytes_per_pixel = 0;
    std::vector<uint8_t> pixels;

    bool mapped = false;  // a pixel is an index into the colour map
    size_t map_length = 0;
    size_t map_entry_size = 0;
    std::vector<uint8_t> color_map;
};

// Any fault in the file is fatal.
Picture read_tga_image(const std::string& name);

// The position must lie in the picture.
Vector color_at(const Picture& picture, int column, int row);

}  // namespace vistrel
