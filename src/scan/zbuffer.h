// The scan converter's frame: how it sees the world, and the nearest surface so far at each pixel.
#pragma once

#include <vector>

#include "core/transform.h"
#include "image/output_image.h"

namespace vistrel {

// The rows run from the top of the picture.
struct ScanFrame {
    Transform view_transform;
    std::vector<std::vector<float>> zbuffer;  // distances from the eye
    std::vector<std::vector<Rgb>> sbuffer;
};

inline ScanFrame scan_frame;

// For the viewpoint and the background colour now in force.
void init_zbuffer();
void free_zbuffer();

// Writes every pixel and closes the image.
void write_sbuffer_image(OutputImage image);

}  // namespace vistrel
