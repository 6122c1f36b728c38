// The Targa file that a frame is written to, pixel by pixel in the order of its rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/numbers.h"
#include "core/vector.h"
#include "image/targa.h"
#include "platform/files.h"

namespace vistrel {

struct Rgb {
    uint8_t red, green, blue;
};

constexpr Rgb to_rgb(const Vector& color) { return {color_byte(color.x), color_byte(color.y), color_byte(color.z)}; }

struct OutputImage {
    std::string name;
    File file;
    int width = 0;
    int height = 0;
    bool top_row_first = true;
    int bytes_per_pixel = 0;
    bool rle = false;
    long resumed_pixels = 0;  // those that the file already held

    // The packet being gathered: `packet_length` different pixels, or a run of that many of the first.
    std::array<uint32_t, MAX_PACKET_PIXELS> packet = {};
    size_t packet_length = 0;
    bool packet_is_run = false;
    long unflushed_pixels = 0;

    // The row of the picture, counted from the top, that the file stores in this place.
    int picture_row(int file_row) const { return top_row_first ? file_row : height - 1 - file_row; }
};

// Fatal unless both are at least 1.
void check_image_size(int width, int height);

// Starts the file with the size and format of the settings. A resumed file keeps its own instead, and goes on
// after its last complete packet. Every failure to write, here or later, is fatal.
OutputImage open_output_image(const std::string& name, bool resume);

void write_pixel(OutputImage& image, Rgb color);
void close_output_image(OutputImage image);

}  // namespace vistrel
