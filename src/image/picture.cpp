/*
 * Loads a whole Targa file into a Picture, then answers colour lookups from it. read_tga_image
 * moves strictly forwards through header, identification text, colour map and pixels, so its reads
 * cannot change places, and the checks on type and depth come before the bytes that they size.
 * Pixels stay in their stored form; color_at decodes one when asked, going through the colour map
 * if the picture has one. Faults in the file end in fatal instead of a partial picture.
 */
#include "image/picture.h"

#include <cerrno>
#include <cstring>
#include <span>

#include "core/allocate.h"
#include "core/errors.h"
#include "image/targa.h"
#include "platform/files.h"

namespace vistrel {
namespace {

// Colours and indices take whole bytes. Fifteen bits are stored as sixteen, with the top bit unused.
size_t stored_bytes(int bits) { return static_cast<size_t>(bits + 7) / 8; }

// The depths let through take 1 to 4 bytes: 15 bits give 2, and 24 give 3. decode_color depends on
// this, since it takes two bytes to mean 5 bits per colour and cannot handle none.
size_t decodable_bytes(int bits, const char* what, const char* name) {
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) {
        fatal(stderr, "ERROR: %s has %s of %d bits, not 8, 15, 16, 24 or 32\n", name, what, bits);
    }
    return stored_bytes(bits);
}

void read_packets(std::FILE* file, size_t size, size_t bytes_per_pixel, std::vector<uint8_t>& pixels) {
    while (pixels.size() < size) {
        const int packet = std::getc(file);
        if (packet == EOF) fatal(stderr, "ERROR: Premature EOF in image file(1)\n");
        const size_t start = pixels.size();
        // A packet that promises more pixels than are still lacking is cut at the end of the
        // picture. `start` and `size` are whole numbers of pixels, so room for at least one is
        // left.
        const size_t end = std::min(size, start + static_cast<size_t>(pixels_in_packet(packet)) * bytes_per_pixel);
        if (is_run_packet(packet)) {
            if (!append_bytes(file, bytes_per_pixel, pixels)) fatal(stderr, "ERROR: Premature EOF in image file(2)\n");
            pixels.resize(end);
            // Must run forwards, because the source may itself be a byte just copied. With 3 bytes
            // per pixel, packet 0x82 stands for 3 pixels: bytes 3 to 5 come from 0 to 2, then 6 to
            // 8 from 3 to 5.
            for (size_t i = start + bytes_per_pixel; i < end; ++i) pixels[i] = pixels[i - bytes_per_pixel];
        } else if (!append_bytes(file, end - start, pixels)) {
            fatal(stderr, "ERROR: Premature EOF in image file(3)\n");
        }
    }
}

// As the file stores them, with the run-length packets undone.
void read_pixels(std::FILE* file, bool rle, Picture& picture) {
    const auto out_of_memory = [] { fatal(stderr, "ERROR: Failed to allocate image memory\n"); };
    const OnOutOfMemory guard(out_of_memory);
    // Widened before multiplying, as 65535 by 65535 pixels would overflow an int.
    const size_t size =
        static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * picture.bytes_per_pixel;
    if (rle) {
        read_packets(file, size, picture.bytes_per_pixel, picture.pixels);
    } else if (!append_bytes(file, size, picture.pixels)) {
        fatal(stderr, "ERROR: Premature EOF in image file\n");
    }
}

// One byte is a grey. Three or four are stored blue first, and the fourth is ignored. Two bytes
// hold red, green and blue from bit 10 down, so the word 0x7C00 gives a red of 31 * 8 / 255, about
// 0.97.
Vector decode_color(std::span<const uint8_t> bytes) {
    if (bytes.size() == 1) return splat(bytes[0] / 255.0);
    if (bytes.size() > 2) return {bytes[2] / 255.0, bytes[1] / 255.0, bytes[0] / 255.0};
    const int word = bytes[0] | bytes[1] << 8;
    const auto five_bits = [=](int shift) { return (word >> shift & 31) * 8 / 255.0; };
    return {five_bits(10), five_bits(5), five_bits(0)};
}

}  // namespace

Picture read_tga_image(const std::string& name) {
    const File file = open_file(name, "rb");
    if (!file) fatal(stderr, "%s: %s\n", name.c_str(), std::strerror(errno));
    const std::optional<TargaHeader> header = read_targa_header(file.get());
    if (!header) fatal(stderr, "ERROR: reading first line of %s\n", name.c_str());

    const int type = header->image_type;
    const bool rle = type == TARGA_MAPPED_RLE || type == TARGA_TRUE_COLOR_RLE;
    if (!rle && type != TARGA_MAPPED && type != TARGA_TRUE_COLOR) {
        fatal(stderr, "ERROR: Unsupported Targa type: %d\n", type);
    }

    Picture picture;
    picture.width = header->width;
    picture.height = header->height;
    if (picture.width == 0 || picture.height == 0) fatal(stderr, "ERROR: %s has no pixels\n", name.c_str());
    picture.bytes_per_pixel = decodable_bytes(header->pixel_bits, "pixels", name.c_str());
    picture.mapped = type == TARGA_MAPPED || type == TARGA_MAPPED_RLE;
    picture.map_length = static_cast<size_t>(header->map_length);
    // The colour map of a true-colour picture is only passed over.
    picture.map_entry_size = picture.mapped ? decodable_bytes(header->map_entry_bits, "color map entries", name.c_str())
                                            : stored_bytes(header->map_entry_bits);
    picture.color_map = read_targa_color_map(file.get(), *header, picture.map_entry_size, name.c_str());
    read_pixels(file.get(), rle, picture);
    return picture;
}

Vector color_at(const Picture& picture, int column, int row) {
    const size_t position = static_cast<size_t>(row) * static_cast<size_t>(picture.width) + static_cast<size_t>(column);
    const auto pixel = std::span(picture.pixels).subspan(position * picture.bytes_per_pixel, picture.bytes_per_pixel);
    if (!picture.mapped) return decode_color(pixel);

    size_t index = 0;
    // Indices are stored low byte first: 0x2C, 0x01 is entry 300, which starts at byte 900 of a
    // map with 3-byte entries.
    for (size_t i = 0; i < pixel.size(); ++i) index |= size_t{pixel[i]} << (8 * i);
    // The pixels are not compared with the map on loading, so an index past its end first shows
    // here, and must be stopped before the map is sliced.
    if (index >= picture.map_length) fatal(stderr, "Bad index: %zu in lookup_image_color\n", index);
    return decode_color(std::span(picture.color_map).subspan(index * picture.map_entry_size, picture.map_entry_size));
}

}  // namespace vistrel
