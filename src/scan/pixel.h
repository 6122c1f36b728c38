// Whether a polygon is seen at a pixel that it covers, and in what colour.
#pragma once

#include "scan/clip.h"

namespace vistrel {

// What the pixels of one polygon have in common.
struct PolygonSource {
    const Object& object;
    const ClipTree* clip;
    std::span<const ScanVertex> vertices;  // as the shape gave them, in the world
    double longest_normal;
};

// The points of `at` are still divided by the fourth screen coordinate.
void scan_pixel(const PolygonSource& source, int column, int row, const ScreenVertex& at);

}  // namespace vistrel
