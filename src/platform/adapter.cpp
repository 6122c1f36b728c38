/*
 * Imitates a video board in one static set of registers. Port writes fill the registers, memory
 * writes reach a 1 MiB pixel array through the current bank and planes, and BIOS calls set a mode
 * or a palette entry. The screen size is not stored but worked out from the CRT registers at each
 * scan. A mode must be set before the monitor is connected, because the window takes its size and
 * zoom from the first scan.
 */
#include "platform/adapter.h"

#include <cstddef>

namespace vistrel {
namespace {

constexpr uint8_t NOTHING_THERE = 0xFF;
// That is 256 * 4 = 1024 columns by 1024 lines at one byte a pixel, so a scan cannot run past the
// array.
constexpr size_t MEMORY_SIZE = size_t{16} * BANK_SIZE;  // holds the largest screen that the registers can describe
constexpr int CHARACTER_HEIGHT = 16;

constexpr int CHAIN_4 = 0x08;  // in SEQ_MEMORY_MODE: the low bits of an address choose the plane
constexpr int CRTC_LAST_COLUMN = 0x01;
constexpr int CRTC_OVERFLOW = 0x07;
constexpr int CRTC_LINE_REPEATS = 0x09;
constexpr int CRTC_LAST_LINE = 0x12;

template <size_t COUNT>
struct Registers {
    uint8_t index;
    std::array<uint8_t, COUNT> values;

    uint8_t read() const { return index < COUNT ? values[index] : NOTHING_THERE; }
    void write(uint8_t value) {
        if (index < COUNT) values[index] = value;
    }
};

// All zero at first, so that a run without a preview never touches these pages.
struct Adapter {
    Registers<0x05> sequencer;
    Registers<0x38> crt;
    uint8_t segments;  // the bank for reading in the high half, for writing in the low half
    Palette palette;
    std::array<uint8_t, MEMORY_SIZE> memory;  // the planes interleaved, which is the order of the pixels
} adapter;

int screen_columns() { return (adapter.crt.values[CRTC_LAST_COLUMN] + 1) * PLANE_COUNT; }

int screen_rows() {
    // The last line has ten bits: eight in its own register, then bits 1 and 6 of the overflow
    // register. For 320x200, 0x8F | 0x100 is 399, and 400 lines at two to a row make 200 rows.
    const auto& crt = adapter.crt.values;
    const int last_line = crt[CRTC_LAST_LINE] | (crt[CRTC_OVERFLOW] & 0x02) << 7 | (crt[CRTC_OVERFLOW] & 0x40) << 3;
    return (last_line + 1) / ((crt[CRTC_LINE_REPEATS] & 0x1F) + 1);
}

void set_graphics_mode(int columns, int rows, int lines_per_row) {
    // Clears the picture, palette and bank too. The registers are then filled directly, since
    // through the port the lock would refuse 0 to 7.
    adapter = {};
    adapter.sequencer.values[SEQ_MAP_MASK] = 0x0F;
    adapter.sequencer.values[SEQ_MEMORY_MODE] = CHAIN_4;
    const int last_line = rows * lines_per_row - 1;
    auto& crt = adapter.crt.values;
    crt[CRTC_LAST_COLUMN] = static_cast<uint8_t>(columns / PLANE_COUNT - 1);
    crt[CRTC_LAST_LINE] = static_cast<uint8_t>(last_line);
    // Moves bit 8 of the last line to bit 1. Bit 9 is left out, since neither mode reaches 512
    // lines.
    crt[CRTC_OVERFLOW] = static_cast<uint8_t>(last_line >> 7 & 0x02);
    crt[CRTC_LINE_REPEATS] = static_cast<uint8_t>(lines_per_row - 1);
    crt[CRTC_RETRACE_END] = CRTC_PROTECT;
}

// From the DAC's six bits to eight, so that the brightest level is white.
uint32_t widen_level(int bits) {
    const auto level = static_cast<uint32_t>(bits & 0x3F);
    return level << 2 | level >> 4;
}

BiosRegisters call_bios(BiosRegisters registers) {
    const auto [ax, bx, cx, dx] = registers;
    switch (ax) {
        case MODE_TEXT: close_window(); break;
        case MODE_320X200: set_graphics_mode(320, 200, 2); break;
        case MODE_TSENG_640X480: set_graphics_mode(640, 480, 1); break;
        case SET_DAC_REGISTER:
            // widen_level keeps six bits, so cx can be passed whole for cl: dx 0x3F00 with cx
            // 0x2000 gives 0xFF8200.
            adapter.palette[bx & 0xFF] = widen_level(dx >> 8) << 16 | widen_level(cx >> 8) << 8 | widen_level(cx);
            break;
        default: break;
    }
    return registers;
}

uint8_t read_port(int port) {
    switch (port) {
        case SEQUENCER + 1: return adapter.sequencer.read();
        case CRT_CONTROLLER + 1: return adapter.crt.read();
        case TSENG_SEGMENT_PORT: return adapter.segments;
        default: return NOTHING_THERE;
    }
}

void write_crt_register(uint8_t value) {
    // CRTC_RETRACE_END lies above the locked range, so a program can clear the protect bit there
    // and then change the width.
    const bool locked = (adapter.crt.values[CRTC_RETRACE_END] & CRTC_PROTECT) != 0;
    if (!locked || adapter.crt.index > CRTC_OVERFLOW) adapter.crt.write(value);
}

void write_port(int port, uint8_t value) {
    switch (port) {
        case SEQUENCER: adapter.sequencer.index = value; break;
        case SEQUENCER + 1: adapter.sequencer.write(value); break;
        case CRT_CONTROLLER: adapter.crt.index = value; break;
        case CRT_CONTROLLER + 1: write_crt_register(value); break;
        case TSENG_SEGMENT_PORT: adapter.segments = value; break;
        default: break;
    }
}

// The frame buffer is only ever written, and the ROM carries no signature.
uint8_t read_memory(int address) {
    switch (address) {
        case BIOS_LAST_TEXT_ROW: return static_cast<uint8_t>(screen_rows() / CHARACTER_HEIGHT - 1);
        case BIOS_CHARACTER_HEIGHT: return CHARACTER_HEIGHT;
        default: return NOTHING_THERE;
    }
}

void write_planes(size_t offset, uint8_t value) {
    const int map_mask = adapter.sequencer.values[SEQ_MAP_MASK];
    for (size_t plane = 0; plane < PLANE_COUNT; ++plane) {
        // Offset 100 covers pixels 400 to 403, one for each plane. Offsets can reach four times
        // the memory, hence the wrap.
        if ((map_mask >> plane & 1) != 0) adapter.memory[(offset * PLANE_COUNT + plane) % MEMORY_SIZE] = value;
    }
}

void write_memory(int address, uint8_t value) {
    if (address < FRAME_BUFFER || address >= FRAME_BUFFER + BANK_SIZE) return;
    // Bank 2 and address 0xA0010 give 0x20010. With four bank bits the offset stays below
    // MEMORY_SIZE, so the chained write needs no wrap.
    const auto offset = static_cast<size_t>((adapter.segments & 0x0F) * BANK_SIZE + address - FRAME_BUFFER);
    if ((adapter.sequencer.values[SEQ_MEMORY_MODE] & CHAIN_4) != 0) {
        adapter.memory[offset] = value;
    } else {
        write_planes(offset, value);
    }
}

bool connect_monitor() { return open_window(scan_out_adapter); }

}  // namespace

constexpr VideoBoard SOFTWARE_ADAPTER{read_port, write_port, read_memory, write_memory, call_bios, connect_monitor};

constinit VideoBoard video = SOFTWARE_ADAPTER;

ScreenImage scan_out_adapter() {
    const int width = screen_columns();
    const int height = screen_rows();
    const int pixel_count = width * height;
    // The pixels are a view of the live memory, so later writes show through it.
    return {width, height, std::span(adapter.memory).first(static_cast<size_t>(pixel_count)), adapter.palette};
}

}  // namespace vistrel
