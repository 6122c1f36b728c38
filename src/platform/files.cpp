/*
 * Wraps C streams so that failures surface as return values and text arrives one line at a time.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vistrel {

File open_file(const std::string& name, const char* mode) {
    File file(std::fopen(name.c_str(), mode));
    struct stat status {};
    if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
        // Closed before errno is set, because closing may overwrite it.
        file.reset();
        errno = EISDIR;
    }
    return file;
}

bool close_file(File file) {
    // Asked before fclose, which ends the stream. The release below keeps FileCloser from closing
    // it again.
    const bool sound = std::ferror(file.get()) == 0;
    return std::fclose(file.release()) == 0 && sound;
}

bool cut_file(std::FILE* file, long size) {
    // Seeking also flushes buffered output, which could otherwise land after the cut.
    if (std::fseek(file, size, SEEK_SET) != 0) return false;
    // A device has no length to cut.
    return ftruncate(fileno(file), size) == 0 || errno == EINVAL;
}

bool read_line(TextFile& text) {
    constexpr int CTRL_Z = 0x1A;
    // A file holding "a" and a line end gives "a", then an empty last line, then false.
    if (text.at_last_line) return false;
    text.line.clear();
    for (int c = getc_unlocked(text.file.get()); c != '\n'; c = getc_unlocked(text.file.get())) {
        if (c == EOF || c == CTRL_Z || c == 0) {
            text.at_last_line = true;
            break;
        }
        text.line.push_back(static_cast<char>(c));
    }
    if (text.line.ends_with('\r')) text.line.pop_back();
    return true;
}

}  // namespace vistrel
