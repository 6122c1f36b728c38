#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/vector.h"

namespace vistrel {

// A ramp of colour and transmission over the keys from `start` to `end`.
struct ColorMapEntry {
    double start, end;
    Vector color1, color2;
    double alpha1, alpha2;
};

using ColorMap = std::vector<ColorMapEntry>;

struct MappedColor {
    Vector color;
    double alpha;
};

// The first entry that holds the key decides.
std::optional<MappedColor> lookup_color_map(std::span<const ColorMapEntry> entries, double key);

}  // namespace vistrel
