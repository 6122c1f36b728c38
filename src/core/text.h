// Characters and numbers in text, the same in every locale.
#pragma once

#include <string>
#include <string_view>

#include "core/numbers.h"

namespace vistrel {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only the letters A to Z change.
std::string lower_case(std::string_view text);

// Both read a number for a setting from the start of the text, and give 0 when there is none; a whole number is read
// like atoi, but does not wrap. A text that reads as a NaN ends the program, and so does a whole number outside
// `accepted`. The message names the number by `subject` (see `refuse_number`) and tells `told`, the setting's range,
// which may be narrower than what is accepted when a later test judges the rest.
int read_whole(const std::string& text, const std::string& subject, Range accepted, Range told);
double read_real(const std::string& text, const std::string& subject);

}  // namespace vistrel
