// What polynomials and functions share: having no size of their own, they are drawn within their bounds.
#pragma once

#include "scan/polygonizer.h"

namespace vistrel {

constexpr bool is_smaller_than(const BoundingBox& box, double extent) {
    return box.extent.x < extent && box.extent.y < extent && box.extent.z < extent;
}

inline void render_within_bounds(const Object& object, const char* shape_name, decltype(LevelSet::value) value,
                                 decltype(LevelSet::normal) normal, const ClipTree* clip, bool invert) {
    constexpr double MAX_GRID_EXTENT = 500000;
    const BoundingBox box = bounds_in_own_space(object);
    if (is_smaller_than(box, MAX_GRID_EXTENT)) {
        polygonize_grid(object, {box, 0, value, normal}, clip, invert);
    } else {
        warn(stderr, "Cant render unbounded %s\n", shape_name);
    }
}

}  // namespace vistrel
