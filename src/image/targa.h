// What the Targa writer and the two readers have in common.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace vistrel {

enum TargaType { TARGA_MAPPED = 1, TARGA_TRUE_COLOR = 2, TARGA_MAPPED_RLE = 9, TARGA_TRUE_COLOR_RLE = 10 };

inline constexpr long TARGA_HEADER_SIZE = 18;

// The header is followed by the identification text, the colour map and the pixels.
struct TargaHeader {
    int id_length = 0;
    int image_type = 0;
    int map_length = 0;
    int map_entry_bits = 0;
    int width = 0;
    int height = 0;
    int pixel_bits = 0;
    int descriptor = 0;
};

// A run-length packet starts with a byte that gives its kind and its number of pixels, less one.
inline constexpr int RUN_PACKET = 0x80;
inline constexpr int MAX_PACKET_PIXELS = 128;

constexpr bool is_run_packet(int packet_header) { return (packet_header & RUN_PACKET) != 0; }
constexpr int pixels_in_packet(int packet_header) { return (packet_header & ~RUN_PACKET) + 1; }

// Nothing when the file ends first.
std::optional<TargaHeader> read_targa_header(std::FILE* file);
bool write_targa_header(std::FILE* file, const TargaHeader& header);

// Both are false when the file ends first. Memory is taken as the bytes arrive, whatever the count promises.
bool append_bytes(std::FILE* file, size_t count, std::vector<uint8_t>& bytes);
bool skip_bytes(std::FILE* file, size_t count);

// Reads from the end of the header to the first pixel, and returns the colour map, whose entries take
// `entry_size` bytes each. A short file is fatal.
std::vector<uint8_t> read_targa_color_map(std::FILE* file, const TargaHeader& header, size_t entry_size,
                                          const char* name);

}  // namespace vistrel
