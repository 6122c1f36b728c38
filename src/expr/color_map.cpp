/*
 * Finds the colour and transmission for a key in a list of ramps.
 */
#include "expr/color_map.h"

namespace vistrel {

std::optional<MappedColor> lookup_color_map(std::span<const ColorMapEntry> entries, double key) {
    for (const ColorMapEntry& entry : entries) {
        if (key == entry.start) return MappedColor{entry.color1, entry.alpha1};
        if (key == entry.end) return MappedColor{entry.color2, entry.alpha2};
        if (entry.start < key && key < entry.end) {
            // Neither end gets this far, so the width is above 0. Key 1 between 0 and 4 gives
            // 0.25.
            const double t = (key - entry.start) / (entry.end - entry.start);
            return MappedColor{t * entry.color2 + (1 - t) * entry.color1, t * entry.alpha2 + (1 - t) * entry.alpha1};
        }
    }
    return std::nullopt;
}

}  // namespace vistrel
