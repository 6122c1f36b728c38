/*
 * Sets up the frame's depth and colour buffers together with its view transform, frees them, and
 * writes the colours out. init_zbuffer must come before any drawing, and write_sbuffer_image
 * before free_zbuffer, which empties the frame it reads. Both buffers are indexed by row, then
 * column.
 */
#include "scan/zbuffer.h"

#include "core/allocate.h"
#include "core/errors.h"
#include "core/settings.h"
#include "scan/view.h"
#include "trace/world.h"

namespace vistrel {
namespace {

// A pixel is drawn only when nearer than this, so nothing at or beyond it shows.
constexpr float FARTHEST_DEPTH = 1e6F;

template <typename Cell>
std::vector<std::vector<Cell>> allocate_buffer(const Cell& initial, const char* name) {
    auto rows = allocating([] { return std::vector<std::vector<Cell>>(static_cast<size_t>(viewpoint.yres)); },
                           [] { fatal(stdout, "Failed to allocate the Z-Buffer\n"); });
    for (size_t row = 0; row < rows.size(); ++row) {
        allocating([&] { rows[row].assign(static_cast<size_t>(viewpoint.xres), initial); },
                   [&] { fatal(stdout, "Failed to allocate row %zu of %s\n", row, name); });
    }
    return rows;
}

// By 255, where every shaded colour is multiplied by 256.
uint8_t background_byte(double component) { return static_cast<uint8_t>(truncate_clamped(component * 255, 0, 255)); }

}  // namespace

void init_zbuffer() {
    check_image_size(viewpoint.xres, viewpoint.yres);
    const auto [red, green, blue] = background.color;
    scan_frame.view_transform = make_view_transform(viewpoint);
    scan_frame.zbuffer = allocate_buffer(FARTHEST_DEPTH, "Z-Buffer");
    // Pixels that no polygon reaches keep this background.
    scan_frame.sbuffer =
        allocate_buffer(Rgb{background_byte(red), background_byte(green), background_byte(blue)}, "S-Buffer");
}

void free_zbuffer() { scan_frame = {}; }

void write_sbuffer_image(OutputImage image) {
    for (int file_row = 0; file_row < image.height; ++file_row) {
        // The image decides which buffer row goes into each row of the file.
        for (const Rgb cell : scan_frame.sbuffer[static_cast<size_t>(image.picture_row(file_row))]) {
            write_pixel(image, cell);
        }
    }
    close_output_image(std::move(image));
}

}  // namespace vistrel
