/*
 * Lowers letters and reads numbers for settings, where `read_whole` first goes through `read_real`
 * so that both refuse a NaN alike.
 */
#include "core/text.h"

#include <cmath>
#include <cstdlib>

#include "core/errors.h"

namespace vistrel {

std::string lower_case(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

int read_whole(const std::string& text, const std::string& subject, Range accepted, Range told) {
    // Called for its NaN test alone: strtol would read "nan" as 0.
    read_real(text, subject);
    // Beyond a long, the number stops at its largest.
    const auto number = static_cast<double>(std::strtol(text.c_str(), nullptr, 10));
    if (!accepted.holds(number)) refuse_number(subject, number, told);
    // `accepted` may reach beyond an int: 3000000000, if let through, becomes 2147483647.
    return truncate_clamped(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

double read_real(const std::string& text, const std::string& subject) {
    const double number = std::strtod(text.c_str(), nullptr);
    if (std::isnan(number)) refuse_number(subject, number, EVERY_NUMBER);
    return number;
}

}  // namespace vistrel
