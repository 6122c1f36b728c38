// The ways to complain. Every message carries its own line end, and its stream is part of its meaning.
#pragma once

#include <cstdio>
#include <string>

#include "core/numbers.h"

namespace vistrel {

enum class ExitStatus { Success = 0, Failure = 1, BadInput = 255 };

// Who is reading what, for the messages about a scene.
struct SourcePosition {
    std::string program_name = "vistrel";
    std::string current_file_name;
    long current_line = 1;
};
inline SourcePosition source_position;

[[gnu::format(printf, 2, 3)]] void warn(std::FILE* stream, const char* format, ...);

// These end the program; without a status, with `ExitStatus::Failure`.
[[noreturn, gnu::format(printf, 2, 3)]] void fatal(std::FILE* stream, const char* format, ...);
[[noreturn, gnu::format(printf, 3, 4)]] void fatal(ExitStatus status, std::FILE* stream, const char* format, ...);

// Names the file and line being read, adds a line end, and ends the program with `ExitStatus::BadInput`.
[[noreturn, gnu::format(printf, 1, 2)]] void report_parse_error(const char* format, ...);

// Names the file and line in the same way, as a warning, and the program goes on.
[[gnu::format(printf, 1, 2)]] void report_parse_warning(const char* format, ...);

// Every refusal of a number says one of two things: that a NaN, of either sign, is not a number, or that another
// number must lie in the range of the setting it is for. This one names the number by `subject`, which gives it as
// it was written and where, and ends the program on standard error with `ExitStatus::Failure`.
[[noreturn]] void refuse_number(const std::string& subject, double number, Range range);

// The same for a number in the scene, as a scene error.
[[noreturn]] void report_bad_number(double number, Range range);

}  // namespace vistrel
