#include "core/text.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers.h"

namespace vistrel {

std::string lower_case(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::optional<int> read_short(const std::string& text) {
    if (!read_real(text)) return std::nullopt;
    return truncate_within(static_cast<double>(std::strtol(text.c_str(), nullptr, 10)), MIN_SHORT, MAX_SHORT);
}

std::optional<double> read_real(const std::string& text) {
    const double number = std::strtod(text.c_str(), nullptr);
    if (std::isnan(number)) return std::nullopt;
    return number;
}

}  // namespace vistrel
