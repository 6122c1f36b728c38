// The part of a ray that lies in an axis-aligned box.
#pragma once

#include <optional>
#include <utility>

#include "core/vector.h"

namespace vistrel {

struct Span {
    double near, far;
};

// Narrows `span` to the box from `low` to `high`; nothing when none of it is left. A ray counts as parallel to
// two faces when its direction across them is no more than `parallel`.
inline std::optional<Span> intersect_box_slabs(const Ray& ray, const Vector& low, const Vector& high, Span span,
                                               double parallel) {
    for (int axis = 0; axis < 3; ++axis) {
        const double origin = ray.origin[axis];
        const double rate = ray.direction[axis];
        if (std::abs(rate) <= parallel) {
            if (origin < low[axis] || origin > high[axis]) return std::nullopt;
            continue;
        }
        double enters = (low[axis] - origin) / rate;
        double leaves = (high[axis] - origin) / rate;
        if (rate < 0) std::swap(enters, leaves);
        span = {std::max(enters, span.near), std::min(leaves, span.far)};
        if (!(span.near <= span.far)) return std::nullopt;
    }
    return span;
}

}  // namespace vistrel
