/*
 * Shows the picture on a 256-colour screen while it is rendered. init_display sets the mode and
 * loads a palette laid out as a colour cube; set_preview_scale then fits the image to the current
 * screen, so it belongs after the mode is set. display_pixel uses that stored scale for each
 * pixel.
 */
#include "image/display.h"

#include <algorithm>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "image/screen.h"
#include "platform/events.h"

namespace vistrel {
namespace {

double preview_scale = 1;
// Once set, this stays set, so later calls neither try to connect nor warn again.
bool monitor_missing = false;

// Any other value of `display` loads the palette, and does no more.
bool has_graphics_mode() { return settings.display == DISPLAY_VGA || settings.display == DISPLAY_SVGA; }

void set_svga_mode() {
    if (const auto mode = mode_640x480_of(detect_svga())) {
        set_mode_640x480(*mode);
    } else {
        set_mode_360x480();
    }
}

// An index has three bits of red, three of green and two of blue.
uint8_t color_cube_index(const Vector& color) {
    // Bytes 255, 128 and 64 give 0xE0 | 0x10 | 1 = 0xF1.
    return static_cast<uint8_t>((color_byte(color.x) & 0xE0) | (color_byte(color.y) & 0xE0) >> 3 |
                                color_byte(color.z) >> 6);
}

void set_color_cube_palette() {
    for (int index = 0; index < 256; ++index) {
        // Must undo the packing of color_cube_index: entry 0xF1 gets red 56, green 32 and blue 16.
        // The DAC takes levels from 0 to 63.
        const int red = 8 * (index >> 5);
        const int green = 8 * (index >> 2 & 7);
        const int blue = 16 * (index & 3);
        video.call_bios({.ax = SET_DAC_REGISTER, .bx = index, .cx = green << 8 | blue, .dx = red << 8});
    }
}

void connect_monitor() {
    if (monitor_missing || video.connect_monitor()) return;
    monitor_missing = true;
    warn(stderr, "No display for the preview: rendering without it\n");
}

double scale_to_fit(int image_size, int screen_size) {
    return image_size > screen_size ? static_cast<double>(screen_size) / image_size : 1;
}

}  // namespace

void init_display() {
    if (settings.display == DISPLAY_VGA) set_mode_320x200();
    if (settings.display == DISPLAY_SVGA) set_svga_mode();
    set_color_cube_palette();
    if (has_graphics_mode()) connect_monitor();
}

void set_preview_scale(int width, int height) {
    preview_scale = std::min(scale_to_fit(width, screen.width), scale_to_fit(height, screen.height));
}

void display_pixel(int column, int row, const Vector& color) {
    // The upper limit is one past the last column, so that a pixel beyond the edge is dropped
    // below instead of piling up on the border.
    const int x = truncate_clamped(preview_scale * column, 0, screen.width);
    const int y = truncate_clamped(preview_scale * row, 0, screen.height);
    if (x < screen.width && y < screen.height) screen.plot_pixel(x, y, color_cube_index(color));
}

void close_display(bool wait) {
    if (wait) wait_for_key();
    if (has_graphics_mode()) set_text_mode();
}

}  // namespace vistrel
