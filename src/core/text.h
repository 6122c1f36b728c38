// Characters and numbers in text, the same in every locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only the letters A to Z change.
std::string lower_case(std::string_view text);

// Both read a number from the start of the text, and give 0 when there is none.
// Nothing for a whole number outside 16 bits, or a real that is not a number.
std::optional<int> read_short(const std::string& text);
std::optional<double> read_real(const std::string& text);

}  // namespace vistrel
