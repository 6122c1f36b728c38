#include "core/errors.h"

#include <cstdarg>
#include <cstdlib>

namespace vistrel {
namespace {

void print(std::FILE* stream, const char* format, std::va_list arguments) {
    // Keeps the two streams in order when they go to one place.
    if (stream == stderr) std::fflush(stdout);
    std::vfprintf(stream, format, arguments);
}

}  // namespace

void warn(std::FILE* stream, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    print(stream, format, arguments);
    va_end(arguments);
}

void fatal(std::FILE* stream, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    print(stream, format, arguments);
    va_end(arguments);
    std::exit(static_cast<int>(ExitStatus::Failure));
}

void fatal(ExitStatus status, std::FILE* stream, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    print(stream, format, arguments);
    va_end(arguments);
    std::exit(static_cast<int>(status));
}

void report_parse_error(const char* format, ...) {
    const auto& [program, file, line] = source_position;
    warn(stderr, "%s: error at line %ld of file %s\n%s: ", program.c_str(), line, file.c_str(), program.c_str());
    std::va_list arguments;
    va_start(arguments, format);
    print(stderr, format, arguments);
    va_end(arguments);
    fatal(ExitStatus::BadInput, stderr, "\n");
}

}  // namespace vistrel
