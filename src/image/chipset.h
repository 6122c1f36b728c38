// The SVGA chipsets: how each is recognised, put into its 640 by 480 mode, and paged through the frame buffer.
#pragma once

#include <optional>

#include "platform/video.h"

namespace vistrel {

enum class Chipset {
    PlainVga,
    Ati,
    Everex,
    EverexWithTrident,
    Trident,
    VideoSeven,
    Cirrus,
    Paradise,
    ChipsTech,
    Et3000,
    Et4000,
    AheadA,
    AheadB,
    Oak,
};

struct BankedMode {
    BiosRegisters bios_call;
    void (*bank_switch)(int bank);
};

// Tries the signatures one after the other. A probe that fails may leave its test value in a register.
Chipset probe_chipset();

// Nothing for plain VGA, nor for Cirrus, whose mode and bank register are not known.
std::optional<BankedMode> mode_640x480_of(Chipset chipset);

}  // namespace vistrel
