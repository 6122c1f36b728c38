// Access to the registers of the video board. Values are cut to their low byte.
#pragma once

#include "platform/video.h"

namespace vistrel {

inline constexpr int MISC_OUTPUT_WRITE_PORT = 0x3C2;
inline constexpr int MISC_OUTPUT_READ_PORT = 0x3CC;

inline int read_port(int port) { return video.read_port(port); }
inline void write_port(int port, int value) { video.write_port(port, static_cast<uint8_t>(value)); }

inline void write_port_word(int port, int word) {
    write_port(port, word);
    write_port(port + 1, word >> 8);
}

inline int read_register(int group, int index) {
    write_port(group, index);
    return read_port(group + 1);
}

inline void write_register(int group, int index, int value) { write_port_word(group, value << 8 | index); }

// Keeps the bits of `kept`, clears the others, and then sets those of `added`.
inline void change_register(int group, int index, int kept, int added) {
    write_register(group, index, (read_register(group, index) & kept) | added);
}

}  // namespace vistrel
