/*
 * Writes rendered pixels to a Targa file, either raw or run-length encoded. open_output_image
 * continues an existing file or starts a new one; write_pixel packs a colour and passes it to
 * put_pixel or put_buffer. The encoder gathers pixels in the image's packet, which write_packet
 * empties, so the last pixels reach the file only through close_output_image. A failed write ends
 * the program.
 */
#include "image/output_image.h"

#include <cerrno>
#include <cstring>

#include "core/allocate.h"
#include "core/errors.h"
#include "core/settings.h"
#include "image/resume.h"

namespace vistrel {
namespace {

void check_written(const OutputImage& image, bool written) {
    if (!written) fatal(stderr, "\nFATAL: Failed to write %s: %s\n", image.name.c_str(), std::strerror(errno));
}

TargaHeader header_from_settings() {
    return {.id_length = sizeof VERSION_TEXT,
            .image_type = settings.pixel_encoding == ENCODING_RLE ? TARGA_TRUE_COLOR_RLE : TARGA_TRUE_COLOR,
            .width = viewpoint.xres,
            .height = viewpoint.yres,
            .pixel_bits = settings.pixel_size,
            .descriptor = settings.orientation};
}

File create_file(const std::string& name) {
    File file = open_file(name, "wb");
    if (!file) {
        // Saved at once, because printing the warning may change errno.
        const char* reason = std::strerror(errno);
        warn(stdout, "\nFATAL: Failed to open image file\n");
        fatal(stderr, "%s: %s\n", name.c_str(), reason);
    }
    return file;
}

// The bytes of a pixel, first one lowest.
uint32_t pack_pixel(const OutputImage& image, Rgb color) {
    const uint32_t red = color.red, green = color.green, blue = color.blue;
    if (image.bytes_per_pixel > 2) return red << 16 | green << 8 | blue;
    // Five bits per colour, with blue lowest: red 255, green 128 and blue 8 become 0x7E01, stored
    // as 01 7E.
    if (image.bytes_per_pixel == 2) return (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
    if (image.rle) fatal(ExitStatus::BadInput, stderr, "Bad pixel size %d in put_buffer\n", image.bytes_per_pixel);
    fatal(ExitStatus::BadInput, stderr, "Bad pixel size: %d in put_pixel\n", image.bytes_per_pixel);
}

void write_bytes(OutputImage& image, uint32_t bytes, int count) {
    for (int i = 0; i < count; ++i, bytes >>= 8) {
        check_written(image, std::putc(static_cast<uint8_t>(bytes), image.file.get()) != EOF);
    }
}

void flush_when_due(OutputImage& image, size_t pixels_written) {
    if (settings.flush_mode == FLUSH_NEVER) return;
    image.unflushed_pixels += static_cast<long>(pixels_written);
    // A packet adds all its pixels at once, so the count can pass the limit without ever equalling
    // it.
    if (image.unflushed_pixels < settings.flush_count) return;
    check_written(image, std::fflush(image.file.get()) == 0);
    image.unflushed_pixels = 0;
}

void write_packet(OutputImage& image) {
    // Emptying the packet here leaves it ready for the next pixel. An empty one writes nothing,
    // which lets callers skip the check.
    const size_t length = std::exchange(image.packet_length, 0);
    const bool is_run = std::exchange(image.packet_is_run, false);
    if (length == 0) return;
    // The count is stored less one, since a packet is never empty: a run of five has 4 here, plus
    // the run flag, and then a single pixel.
    write_bytes(image, static_cast<uint32_t>(length - 1) | (is_run ? RUN_PACKET : 0), 1);
    for (size_t i = 0; i < (is_run ? 1 : length); ++i) write_bytes(image, image.packet[i], image.bytes_per_pixel);
    flush_when_due(image, length);
}

void put_pixel(OutputImage& image, uint32_t pixel) {
    write_bytes(image, pixel, image.bytes_per_pixel);
    flush_when_due(image, 1);
}

void put_buffer(OutputImage& image, uint32_t pixel) {
    // For A B B B C, the second B sends A out alone and starts a run, the third extends it, and C
    // writes the run of three and opens a new packet.
    const bool repeats = image.packet_length > 0 && pixel == image.packet[image.packet_length - 1];
    if (repeats && !image.packet_is_run) {
        // The last pixel gathered leaves its packet to start a run.
        --image.packet_length;
        write_packet(image);
        image.packet[image.packet_length++] = pixel;
        image.packet_is_run = true;
    } else if (!repeats && image.packet_is_run) {
        write_packet(image);
    }
    image.packet[image.packet_length++] = pixel;
    if (image.packet_length == MAX_PACKET_PIXELS) write_packet(image);
}

}  // namespace

void check_image_size(int width, int height) {
    if (width < 1 || height < 1) {
        fatal(stderr, "Image size %dx%d is out of range: each must be from 1 to %d\n", width, height, MAX_SHORT);
    }
}

OutputImage open_output_image(const std::string& name, bool resume) {
    OutputImage image;
    image.name = allocating([&] { return name; }, [] { fatal(stdout, "\nFATAL: Failed to allocate picture data\n"); });

    TargaHeader header = header_from_settings();
    if (resume) image.file = open_file(name, "r+b");
    const auto held = image.file ? resume_image(image.file.get(), name.c_str(), header) : std::nullopt;
    if (!held) {
        // Checked before the file is created, since creating it would wipe an existing picture.
        check_image_size(header.width, header.height);
        image.file = create_file(name);
        check_written(image, write_targa_header(image.file.get(), header) &&
                                 std::fwrite(VERSION_TEXT, sizeof VERSION_TEXT, 1, image.file.get()) == 1);
    }

    // From here on the header decides, not the settings, for new and resumed files alike.
    image.width = header.width;
    image.height = header.height;
    image.top_row_first = (header.descriptor & TOP_ROW_FIRST) != 0;
    image.bytes_per_pixel = bytes_for_bits(header.pixel_bits);
    image.rle = header.image_type == TARGA_TRUE_COLOR_RLE;
    image.resumed_pixels = held.value_or(0);
    return image;
}

void write_pixel(OutputImage& image, Rgb color) {
    const uint32_t pixel = pack_pixel(image, color);
    if (image.rle) {
        put_buffer(image, pixel);
    } else {
        put_pixel(image, pixel);
    }
}

void close_output_image(OutputImage image) {
    // Has to come before closing. A raw image has no packet waiting, so nothing happens for it.
    write_packet(image);
    // Closing writes out what is still buffered and can fail even when the earlier writes
    // succeeded.
    check_written(image, close_file(std::move(image.file)));
}

}  // namespace vistrel
