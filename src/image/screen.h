// The three graphics modes of the preview, and how a pixel gets onto the screen in each.
#pragma once

#include <cstdint>
#include <optional>

#include "image/chipset.h"

namespace vistrel {

struct Screen {
    int width = 0;  // until a mode is set
    int height = 0;
    void (*plot_pixel)(int x, int y, uint8_t color) = nullptr;  // the position must be on the screen

    std::optional<Chipset> chipset;
    void (*bank_switch)(int bank) = nullptr;
    int current_bank = 0;
};
inline Screen screen;

// Probes the board only the first time.
Chipset detect_svga();

// Each clears the screen.
void set_mode_320x200();
void set_mode_360x480();
void set_mode_640x480(const BankedMode& mode);
void set_text_mode();

}  // namespace vistrel
