#include "core/errors.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>

namespace vistrel {
namespace {

void print(std::FILE* stream, const char* format, std::va_list arguments) {
    // Keeps the two streams in order when they go to one place.
    if (stream == stderr) std::fflush(stdout);
    std::vfprintf(stream, format, arguments);
}

std::string number_refusal(const std::string& subject, double number, Range range) {
    if (std::isnan(number)) return subject + " is not a number";
    // Room for both ends written out in full, with signs and exponents.
    char limits[128];
    std::snprintf(limits, sizeof limits, " is out of range: it must be from %.15g to %.15g", range.low, range.high);
    return subject + limits;
}

// For what the scene itself says: names the file and line being read, and adds a line end.
void print_at_position(const char* what, const char* format, std::va_list arguments) {
    const auto& [program, file, line] = source_position;
    warn(stderr, "%s: %s at line %ld of file %s\n%s: ", program.c_str(), what, line, file.c_str(), program.c_str());
    print(stderr, format, arguments);
    std::fputc('\n', stderr);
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
    std::va_list arguments;
    va_start(arguments, format);
    print_at_position("error", format, arguments);
    va_end(arguments);
    std::exit(static_cast<int>(ExitStatus::BadInput));
}

void report_parse_warning(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    print_at_position("warning", format, arguments);
    va_end(arguments);
}

void refuse_number(const std::string& subject, double number, Range range) {
    fatal(stderr, "%s\n", number_refusal(subject, number, range).c_str());
}

void report_bad_number(double number, Range range) {
    // The sign of a NaN means nothing to the reader of a scene.
    char written[32];
    std::snprintf(written, sizeof written, "Number %g", std::isnan(number) ? std::abs(number) : number);
    report_parse_error("%s", number_refusal(written, number, range).c_str());
}

}  // namespace vistrel
