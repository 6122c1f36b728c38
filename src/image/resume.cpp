/*
 * Finds how much of an interrupted Targa file can be kept and prepares the file for more pixels.
 * resume_image reads forwards from the start of the file: it checks the header, adopts its format,
 * passes over the identification text and colour map, then counts complete packets. The byte
 * lengths gathered on the way add up to the place where the file is cut. Damage before the pixels
 * leads to a rebuild, while an unsuitable type or size is fatal.
 */
#include "image/resume.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "platform/files.h"

namespace vistrel {
namespace {

// Returning the empty value lets a caller warn and give up in one statement.
std::nullopt_t announce_rebuild(const char* fault) {
    warn(stderr, "\nWARNING: Restart image %s\n         Entire image file will be rebuilt\n", fault);
    return std::nullopt;
}

// Whatever else the file is, it is not ours to write into.
void check_resumable(const TargaHeader& found, const char* name) {
    // Fatal instead of a rebuild, which would overwrite a picture of some other kind.
    if (found.image_type != TARGA_TRUE_COLOR && found.image_type != TARGA_TRUE_COLOR_RLE) {
        fatal(stderr, "\nFATAL: Cannot resume %s: its image type is %d, not 2 or 10\n", name, found.image_type);
    }
    if (std::min(found.width, found.height) < 1 || std::max(found.width, found.height) > MAX_SHORT) {
        fatal(stderr, "\nFATAL: Cannot resume %s: its size is %dx%d, and each must be from 1 to %d\n", name,
              found.width, found.height, MAX_SHORT);
    }
}

void adopt_format(const TargaHeader& found, TargaHeader& wanted) {
    // Only when both sides are left to the file does a different size pass without a warning.
    const bool any_size = wanted.width == SIZE_FROM_FILE && wanted.height == SIZE_FROM_FILE;
    if (!any_size && (wanted.width != found.width || wanted.height != found.height)) {
        warn(stderr, "\nWARNING: Overriding image resolution (%dx%d) to match original (%dx%d)\n", wanted.width,
             wanted.height, found.width, found.height);
    }
    if (wanted.image_type != found.image_type) {
        warn(stderr, "\nWARNING: Overriding file type (%d) to match original (%d)\n", wanted.image_type,
             found.image_type);
    }
    if (wanted.descriptor != found.descriptor) {
        warn(stderr, "\nWARNING: Overriding file orientation to match original\n");
    }
    if (wanted.pixel_bits != found.pixel_bits) {
        warn(stderr, "\nWARNING: Overriding Bits/pixel (%d) to match original (%d)\n", wanted.pixel_bits,
             found.pixel_bits);
    }
    // The lengths of the identification text and the map are not taken over; resume_image uses
    // those of the found header for its offsets.
    wanted.width = found.width;
    wanted.height = found.height;
    wanted.image_type = found.image_type;
    wanted.descriptor = found.descriptor;
    wanted.pixel_bits = found.pixel_bits;
}

// Wider entries must be refused, because bytes_for_bits stops at 4 and the pixels would then be
// sought too early. A map of 256 entries with 24 bits takes 768 bytes; one without entries takes
// none.
int color_map_size(const TargaHeader& header) {
    if (header.map_entry_bits > 32) {
        fatal(ExitStatus::BadInput, stderr, "FATAL: Can't handle color maps with %d bits/pixel\n",
              header.map_entry_bits);
    }
    return header.map_length * bytes_for_bits(header.map_entry_bits);
}

// `bytes` counts from the first pixel data and includes the header bytes of the packets.
struct Progress {
    long pixels = 0;
    long bytes = 0;
};

// Counts whole packets only. Without run-length encoding, each pixel is as good as a packet.
Progress count_pixels(std::FILE* file, const TargaHeader& header, long total) {
    const bool rle = header.image_type == TARGA_TRUE_COLOR_RLE;
    const int bytes_per_pixel = bytes_for_bits(header.pixel_bits);
    Progress done;
    while (done.pixels < total) {
        // Zero reads as a literal packet of one pixel, so files without packets share the
        // arithmetic below.
        const int packet = rle ? std::getc(file) : 0;
        if (packet == EOF) break;
        if (bytes_per_pixel < 2) {
            fatal(ExitStatus::BadInput, stderr, "Bad pixel size %d in get_pixel\n", bytes_per_pixel);
        }
        // A run stores its pixel once. At 3 bytes per pixel, 0x84 is 5 pixels in 3 bytes, and 0x04
        // is 5 pixels in 15, each plus the header byte.
        const int stored = bytes_per_pixel * (is_run_packet(packet) ? 1 : pixels_in_packet(packet));
        // Leaving before the sums are raised keeps a torn packet out of both counts.
        if (!skip_bytes(file, static_cast<size_t>(stored))) break;
        done.pixels += pixels_in_packet(packet);
        done.bytes += stored + (rle ? 1 : 0);
    }
    return done;
}

}  // namespace

std::optional<long> resume_image(std::FILE* file, const char* name, TargaHeader& wanted) {
    const std::optional<TargaHeader> found = read_targa_header(file);
    if (!found) return announce_rebuild("is broken in the header");
    check_resumable(*found, name);
    // From here on `wanted` has the file's format, even if a later fault makes this function
    // return nothing.
    adopt_format(*found, wanted);

    if (!skip_bytes(file, static_cast<size_t>(found->id_length))) return announce_rebuild("is broken in the id field");
    const int map_size = color_map_size(*found);
    if (!skip_bytes(file, static_cast<size_t>(map_size))) return announce_rebuild("broken in the color map");

    const long total = long{found->width} * found->height;
    const Progress done = count_pixels(file, *found, total);
    // The last packet may reach past the picture, so the count can exceed the total. A complete
    // file is not cut.
    if (done.pixels >= total) {
        warn(stderr, "\nWARNING: file %s is already complete\n         no new processing will occur\n", name);
        return total;
    }
    // A read that failed is not the end of the file, and nothing may be cut off there.
    const long end = TARGA_HEADER_SIZE + found->id_length + map_size + done.bytes;
    // Without packets, identification text or map, 100 whole pixels of 3 bytes and 2 stray bytes
    // are cut at 18 + 300 = 318.
    if (std::ferror(file) != 0 || !cut_file(file, end)) fatal(stderr, "\nFATAL: fseek error in image file: %s\n", name);
    return done.pixels;
}

}  // namespace vistrel
