// The video board, as a program sees it: ports, the video BIOS and memory.
#pragma once

#include <cstdint>

namespace vistrel {

// Addresses are segment * 16 + offset.
inline constexpr int BIOS_LAST_TEXT_ROW = 0x00484;
inline constexpr int BIOS_CHARACTER_HEIGHT = 0x00485;
inline constexpr int FRAME_BUFFER = 0xA0000;
inline constexpr int TEXT_MEMORY = 0xB8000;
inline constexpr int VIDEO_ROM = 0xC0000;

// The frame buffer shows this much of the board's memory at a time.
inline constexpr int BANK_SIZE = 0x10000;
inline constexpr int PLANE_COUNT = 4;

// A group of registers takes an index at its own port, and has that register at the next one.
enum RegisterGroup { SEQUENCER = 0x3C4, GRAPHICS_CONTROLLER = 0x3CE, CRT_CONTROLLER = 0x3D4 };

inline constexpr int SEQ_MAP_MASK = 0x02;
inline constexpr int SEQ_MEMORY_MODE = 0x04;
inline constexpr int CRTC_RETRACE_END = 0x11;
inline constexpr int CRTC_PROTECT = 0x80;  // in CRTC_RETRACE_END: locks registers 0 to 7
inline constexpr int TSENG_SEGMENT_PORT = 0x3CD;

// Values for `ax`: a mode to set, or another function.
inline constexpr int MODE_TEXT = 0x0003;
inline constexpr int MODE_320X200 = 0x0013;
inline constexpr int MODE_TSENG_640X480 = 0x002E;
inline constexpr int SET_DAC_REGISTER = 0x1010;  // bx is the index; dh, ch and cl are red, green and blue, to 63

struct BiosRegisters {
    int ax = 0, bx = 0, cx = 0, dx = 0;

    bool operator==(const BiosRegisters&) const = default;
};

struct VideoBoard {
    uint8_t (*read_port)(int port);
    void (*write_port)(int port, uint8_t value);
    uint8_t (*read_memory)(int address);
    void (*write_memory)(int address, uint8_t value);
    BiosRegisters (*call_bios)(BiosRegisters registers);

    // Shows the screen until text mode is set again. False when there is nothing to show it on.
    bool (*connect_monitor)();
};

// The software adapter, unless another board is put in its place.
extern VideoBoard video;

}  // namespace vistrel
