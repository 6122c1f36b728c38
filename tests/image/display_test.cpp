/*
 * Draws single pixels of the preview through the software adapter and reads the screen back with
 * scan_out_adapter to check color, position and size. Frames begin with start_frame, which sets
 * the mode before the scale. Tests swap callbacks in video where they need a different adapter,
 * and the fixture restores them.
 */
#include "image/display.h"

#include <gmock/gmock.h>

#include <map>
#include <utility>

#include "core/settings.h"
#include "image/screen.h"
#include "platform/adapter.h"

namespace vistrel {
namespace {

using Pixels = std::map<std::pair<int, int>, int>;

constexpr Vector WHITE{1, 1, 1};

// The software adapter, without its window.
struct Preview : testing::Test {
    Preview() {
        video.connect_monitor = [] { return true; };
        screen = {};
    }
    ~Preview() override { video = SOFTWARE_ADAPTER; }
};

void start_frame(int display, int width, int height) {
    settings.display = display;
    init_display();
    set_preview_scale(width, height);
}

Pixels lit_pixels() {
    const ScreenImage image = scan_out_adapter();
    Pixels lit;
    for (int place = 0; const uint8_t index : image.pixels) {
        if (index != 0) lit[{place % image.width, place / image.width}] = index;
        ++place;
    }
    return lit;
}

TEST_F(Preview, ReducesColorsToTheCube) {
    // An index has three bits of red, three of green and two of blue. Red 0.125 reaches level 1 of
    // 0 to 7, while 0.124 stays at 0. Negative values and those that are not a number give 0, and
    // 1e300 the top level.
    const struct {
        Vector color;
        uint8_t index;
        uint32_t shown;
    } cases[] = {
        {WHITE, 255, 0xE3E3C3},  // levels 56, 56 and 48 of 63
        {{1, 0, 0}, 224, 0xE30000},
        {{0.125, 0.25, 0.25}, 0b001'010'01, 0x204141},
        {{0.124, 0.249, 0.249}, 0b000'001'00, 0x002000},
        {{-3, 1e300, std::nan("")}, 0b000'111'00, 0x00E300},
    };
    start_frame(DISPLAY_VGA, 1, 1);
    for (const auto& [color, index, shown] : cases) {
        display_pixel(0, 0, color);
        EXPECT_EQ(scan_out_adapter().pixels[0], index);
        EXPECT_EQ(scan_out_adapter().palette[index], shown);
    }
}

TEST_F(Preview, ShrinksAnImageToFitAndDrawsNothingPastTheEdges) {
    // The scale is the smaller of the two ratios and never above 1. For 640 by 480 on 320 by 200
    // it is 200 / 480, so column 639 falls on 266 and row 479 on 199.
    const struct {
        int display, width, height, column, row;
        Pixels expected;
    } cases[] = {
        {DISPLAY_VGA, 100, 100, 50, 99, {{{50, 99}, 255}}},
        {DISPLAY_VGA, 640, 480, 639, 479, {{{266, 199}, 255}}},
        {DISPLAY_VGA, 1280, 100, 1279, 99, {{{319, 24}, 255}}},
        {DISPLAY_VGA, 320, 200, -1, -1, {{{0, 0}, 255}}},
        {DISPLAY_VGA, 320, 200, 320, 7, {}},
        {DISPLAY_VGA, 320, 200, 7, 200, {}},
        {DISPLAY_SVGA, 1024, 768, 1023, 767, {{{639, 479}, 255}}},
        {DISPLAY_SVGA, 640, 480, 638, 479, {{{638, 479}, 255}}},  // the same bank, after the mode was set again
        {DISPLAY_SVGA, 640, 480, 640, 7, {}},
    };
    for (const auto& [display, width, height, column, row, expected] : cases) {
        start_frame(display, width, height);
        display_pixel(column, row, WHITE);
        EXPECT_EQ(lit_pixels(), expected) << column << ", " << row << " of " << width << " by " << height;
    }
}

TEST_F(Preview, UsesFourPlanesOnAnAdapterWithoutBanks) {
    // With this port stuck at 0xFF, a bank written to it cannot be read back, and the 360 by 480
    // mode is expected instead.
    video.read_port = [](int port) { return port == 0x3CD ? uint8_t{0xFF} : SOFTWARE_ADAPTER.read_port(port); };
    start_frame(DISPLAY_SVGA, 360, 480);
    EXPECT_EQ(scan_out_adapter().width, 360);
    EXPECT_EQ(scan_out_adapter().height, 480);

    // The columns leave remainders 0, 1, 2 and 3 when divided by 4, so each plane is written once.
    const Pixels expected = {{{0, 0}, 255}, {{5, 1}, 255}, {{182, 300}, 255}, {{359, 479}, 255}};
    for (const auto& [position, index] : expected) display_pixel(position.first, position.second, WHITE);
    EXPECT_EQ(lit_pixels(), expected);
}

TEST_F(Preview, AnUnknownModeOnlyLoadsThePalette) {
    video.write_memory = [](int, uint8_t) { ADD_FAILURE() << "a pixel was plotted"; };
    // 0x1010 is the one call allowed, so closing must not set a mode either.
    video.call_bios = [](BiosRegisters call) {
        EXPECT_EQ(call.ax, 0x1010);
        return call;
    };
    start_frame(3, 10, 10);
    display_pixel(0, 0, WHITE);
    close_display(false);
}

}  // namespace
}  // namespace vistrel
