// Files as the rest of the program sees them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace vistrel {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Null, with `errno` set, when the file cannot be opened or is a folder.
File open_file(const std::string& name, const char* mode);

// Whether all of it was read or written without an error.
bool close_file(File file);

// Drops everything from `size` on, and goes there.
bool cut_file(std::FILE* file, long size);

// Text ends its lines with LF or CR LF. It stops at Ctrl-Z, at a zero byte or at the end of the file.
struct TextFile {
    File file;
    std::string line = {};  // without its line end
    bool at_last_line = false;
};

// Moves on to the next line; false when there is none. The last line is what follows the last line end.
bool read_line(TextFile& text);

}  // namespace vistrel
