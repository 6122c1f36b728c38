/*
 * Checks the bytes that the image writer stores as Targa pixel data, packed in runs or plain. The
 * pixels of a case pass through the writer into a temporary file and come back as numbers, to be
 * compared with bytes worked out by hand. Pixel size, encoding and resolution travel in globals,
 * which must be set before the image is opened.
 */
#include "image/output_image.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/settings.h"

namespace vistrel {
namespace {

using Bytes = std::vector<int>;

// The pixel data of a picture two pixels wide, after its header and identification.
Bytes written(const std::vector<Rgb>& pixels, int bits, PixelEncoding encoding) {
    // Each test runs in a process of its own, and they run side by side.
    const std::string name = testing::TempDir() + "packets" + std::to_string(getpid()) + ".tga";
    settings.pixel_size = bits;
    settings.pixel_encoding = encoding;
    viewpoint.xres = 2;
    // An odd number of pixels would lose its last half row here, so the cases keep to even
    // numbers.
    viewpoint.yres = static_cast<int>(pixels.size()) / 2;
    OutputImage image = open_output_image(name, false);
    for (const Rgb& pixel : pixels) write_pixel(image, pixel);
    close_output_image(std::move(image));

    std::ifstream file(name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::filesystem::remove(name);
    Bytes pixel_data;
    for (size_t i = TARGA_HEADER_SIZE + sizeof VERSION_TEXT; i < bytes.size(); ++i) {
        // A plain char may be signed, which would turn 0x82 into -126.
        pixel_data.push_back(static_cast<uint8_t>(bytes[i]));
    }
    return pixel_data;
}

constexpr Rgb A{1, 2, 3}, B{4, 5, 6}, E{7, 8, 9};

Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A packet starts with its pixel count less one, plus 0x80 for a run. With two pixels to a row, A
// A A B starts with 0x82, a run of three that goes on into the second row. A packet holds at most
// 128 pixels, so 200 alike become 0xFF and 0xC7, for 128 and 72.
TEST(Packets, HoldRunsAndSinglePixelsAcrossTheEndsOfRows) {
    std::vector<Rgb> all_different;
    Bytes all_different_bytes;
    for (uint8_t i = 0; i < 130; ++i) {
        all_different.push_back({i, 0, 0});
        all_different_bytes = all_different_bytes + Bytes{0, 0, i};
    }
    const Bytes a{3, 2, 1}, b{6, 5, 4}, e{9, 8, 7};

    const struct {
        std::vector<Rgb> pixels;
        Bytes packets;
    } cases[] = {
        {{A, A, A, B}, Bytes{0x82} + a + Bytes{0x00} + b},
        {{A, B, E, E}, Bytes{0x01} + a + b + Bytes{0x81} + e},
        {std::vector<Rgb>(200, A), Bytes{0xFF} + a + Bytes{0xC7} + a},
        {all_different, Bytes{0x7F} + Bytes(all_different_bytes.begin(), all_different_bytes.begin() + 3 * 128) +
                            Bytes{0x01} + Bytes(all_different_bytes.begin() + 3 * 128, all_different_bytes.end())},
    };
    for (const auto& [pixels, packets] : cases) {
        EXPECT_EQ(written(pixels, 24, ENCODING_RLE), packets);
        Bytes uncompressed;
        for (const Rgb& pixel : pixels) uncompressed = uncompressed + Bytes{pixel.blue, pixel.green, pixel.red};
        EXPECT_EQ(written(pixels, 24, ENCODING_NONE), uncompressed);
        EXPECT_EQ(written(pixels, 32, ENCODING_NONE).size(), 4 * pixels.size());
    }
}

// In 16 bits a component keeps its top five: 255, 128 and 0 become 31, 16 and 0, together 0x7E00,
// low byte first. Components beyond 0 to 1 are clamped, so 300 gives 255 and -0.2 gives 0.
TEST(Packets, TakeColoursAsBytesOfEachSize) {
    EXPECT_EQ(written({to_rgb({1.0, 0.5, 0.0}), to_rgb({300, -0.2, 0.999})}, 16, ENCODING_NONE),
              (Bytes{0x00, 0x7E, 0x1F, 0x7C}));
    EXPECT_EQ(written({to_rgb({1.0, 0.5, 0.0}), to_rgb({300, -0.2, 0.999})}, 32, ENCODING_NONE),
              (Bytes{0, 128, 255, 0, 255, 0, 255, 0}));
    EXPECT_EQ(written({A, A}, 32, ENCODING_RLE), (Bytes{0x81, 3, 2, 1, 0}));
}

}  // namespace
}  // namespace vistrel
