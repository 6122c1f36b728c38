#include "image/screen.h"

#include "image/vga.h"

namespace vistrel {
namespace {

constexpr int NO_BANK = -1;
constexpr int SEQ_RESET = 0x00;

// For the CRT controller: the value in the high byte, the register in the low one.
constexpr int TIMINGS_360X480[] = {0x6B00, 0x5901, 0x5A02, 0x8E03, 0x5E04, 0x8A05, 0x0D06, 0x3E07, 0x4009,
                                   0xEA10, 0xAC11, 0xDF12, 0x2D13, 0x0014, 0xE715, 0x0616, 0xE317};

void set_video_mode(int mode) { video.call_bios({.ax = mode}); }

void select_bank(int bank) {
    screen.current_bank = bank;
    screen.bank_switch(bank);
}

void plot_pixel_linear(int x, int y, uint8_t color) { video.write_memory(FRAME_BUFFER + y * screen.width + x, color); }

void plot_pixel_planar(int x, int y, uint8_t color) {
    write_register(SEQUENCER, SEQ_MAP_MASK, 1 << x % PLANE_COUNT);
    video.write_memory(FRAME_BUFFER + (y * screen.width + x) / PLANE_COUNT, color);
}

void plot_pixel_banked(int x, int y, uint8_t color) {
    const int offset = y * screen.width + x;
    if (offset / BANK_SIZE != screen.current_bank) select_bank(offset / BANK_SIZE);
    video.write_memory(FRAME_BUFFER + offset % BANK_SIZE, color);
}

void use_screen(int width, int height, void (*plot_pixel)(int, int, uint8_t)) {
    screen.width = width;
    screen.height = height;
    screen.plot_pixel = plot_pixel;
}

void clear_all_planes() {
    write_register(SEQUENCER, SEQ_MAP_MASK, 0x0F);
    const int plane_size = screen.width * screen.height / PLANE_COUNT;
    for (int offset = 0; offset < plane_size; ++offset) video.write_memory(FRAME_BUFFER + offset, 0);
}

}  // namespace

Chipset detect_svga() {
    if (!screen.chipset) screen.chipset = probe_chipset();
    return *screen.chipset;
}

void set_mode_320x200() {
    set_video_mode(MODE_320X200);
    use_screen(320, 200, plot_pixel_linear);
}

// No BIOS has this mode: it is 320 by 200 with the planes unchained, a faster dot clock and no doubled lines.
void set_mode_360x480() {
    use_screen(360, 480, plot_pixel_planar);
    set_video_mode(MODE_320X200);
    write_register(SEQUENCER, SEQ_MEMORY_MODE, 0x06);
    clear_all_planes();

    write_register(SEQUENCER, SEQ_RESET, 0x01);  // the sequencer stands still while its clock is changed
    write_port(MISC_OUTPUT_WRITE_PORT, 0xE7);
    write_register(SEQUENCER, SEQ_RESET, 0x03);

    change_register(CRT_CONTROLLER, CRTC_RETRACE_END, ~CRTC_PROTECT, 0);
    for (const int word : TIMINGS_360X480) write_port_word(CRT_CONTROLLER, word);
}

void set_mode_640x480(const BankedMode& mode) {
    video.call_bios(mode.bios_call);
    screen.bank_switch = mode.bank_switch;
    screen.current_bank = NO_BANK;
    // A board that is short of memory gives fewer lines.
    const int text_rows = video.read_memory(BIOS_LAST_TEXT_ROW) + 1;
    use_screen(640, text_rows * video.read_memory(BIOS_CHARACTER_HEIGHT), plot_pixel_banked);
}

void set_text_mode() { set_video_mode(MODE_TEXT); }

}  // namespace vistrel
