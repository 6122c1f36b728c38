// The window that serves as the software adapter's monitor.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vistrel {

using Palette = std::array<uint32_t, 256>;  // 0xRRGGBB

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> pixels;  // row after row, from the top
    Palette palette{};
};

// The window keeps showing what `scan_out` returns, refreshed from `poll_events`. One that is already open stays.
// False when there is no display to open it on.
bool open_window(ScreenImage (*scan_out)());
void close_window();

}  // namespace vistrel
