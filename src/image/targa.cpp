/*
 * Translates Targa headers to and from their 18 bytes and supplies the sequential reads that the
 * picture loader and the resuming code build on. One table of fields drives both directions of the
 * header. The other functions start at the current file position and move it on, so callers must
 * keep to the order of the file.
 */
#include "image/targa.h"

#include <algorithm>
#include <array>

#include "core/allocate.h"
#include "core/errors.h"

namespace vistrel {
namespace {

// Numbers of two bytes are stored low byte first. The fields not listed are written as zero and never read.
struct HeaderField {
    int TargaHeader::*member;
    size_t offset;
    size_t size;
};

// A field added here is both read and written. Offset plus size must stay within the header's 18
// bytes.
constexpr HeaderField HEADER_FIELDS[] = {
    {&TargaHeader::id_length, 0, 1},      {&TargaHeader::image_type, 2, 1},  {&TargaHeader::map_length, 5, 2},
    {&TargaHeader::map_entry_bits, 7, 1}, {&TargaHeader::width, 12, 2},      {&TargaHeader::height, 14, 2},
    {&TargaHeader::pixel_bits, 16, 1},    {&TargaHeader::descriptor, 17, 1},
};

using HeaderBytes = std::array<uint8_t, TARGA_HEADER_SIZE>;

}  // namespace

std::optional<TargaHeader> read_targa_header(std::FILE* file) {
    HeaderBytes bytes{};
    if (std::fread(bytes.data(), bytes.size(), 1, file) != 1) return std::nullopt;
    TargaHeader header;
    for (const auto& [member, offset, size] : HEADER_FIELDS) {
        // Works by setting bits in fields that start at zero. The bytes 0x80, 0x02 become 0x80 |
        // 0x200 = 640.
        for (size_t i = 0; i < size; ++i) header.*member |= bytes[offset + i] << (8 * i);
    }
    return header;
}

bool write_targa_header(std::FILE* file, const TargaHeader& header) {
    HeaderBytes bytes{};
    for (const auto& [member, offset, size] : HEADER_FIELDS) {
        // Bits above the field's size are dropped, so a two-byte value must lie from 0 to 65535.
        for (size_t i = 0; i < size; ++i) bytes[offset + i] = static_cast<uint8_t>(header.*member >> (8 * i));
    }
    return std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
}

bool append_bytes(std::FILE* file, size_t count, std::vector<uint8_t>& bytes) {
    constexpr size_t PIECE = 65536;
    for (size_t piece = 0; count > 0; count -= piece) {
        piece = std::min(count, PIECE);
        // Grows by one piece per read: 100000 bytes take 65536, then 34464. After a failed read
        // the vector keeps the length of the whole last piece, so its contents are of no use.
        bytes.resize(bytes.size() + piece);
        if (std::fread(&bytes[bytes.size() - piece], piece, 1, file) != 1) return false;
    }
    return true;
}

// Reads instead of seeking, since a seek past the end can succeed and would hide a short file.
bool skip_bytes(std::FILE* file, size_t count) {
    for (; count > 0; --count) {
        if (std::getc(file) == EOF) return false;
    }
    return true;
}

std::vector<uint8_t> read_targa_color_map(std::FILE* file, const TargaHeader& header, size_t entry_size,
                                          const char* name) {
    if (!skip_bytes(file, static_cast<size_t>(header.id_length))) {
        fatal(stderr, "ERROR: reading identification field of %s\n", name);
    }
    // No entries make a size of zero, which reads nothing and returns an empty map.
    const size_t size = static_cast<size_t>(header.map_length) * entry_size;
    std::vector<uint8_t> color_map;
    const bool whole = allocating([&] { return append_bytes(file, size, color_map); },
                                  [] { fatal(stderr, "ERROR: Failed to allocate memory for color map\n"); });
    if (!whole) fatal(stderr, "ERROR: Premature EOF in image file color map\n");
    return color_map;
}

}  // namespace vistrel
