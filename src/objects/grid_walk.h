// The squares of a grid in x and z that a ray passes over, in order.
#pragma once

#include "core/numbers.h"
#include "objects/box_span.h"

namespace vistrel {

// A rectangle of squares. Square (x, z) reaches from x and z to x + 1 and z + 1, times `size`.
struct Squares {
    int size;
    int first_x, last_x, first_z, last_z;
};

// The progress of a ray along one axis. The outermost squares have no outer side, so rounding cannot lead off them.
struct AxisWalk {
    AxisWalk(double origin, double rate, double start, int size, int low, int high)
        : index(truncate_clamped((origin + start * rate) / size, low, high)),
          step(rate > 0 ? 1 : -1),
          last(rate > 0 ? high : low) {
        if (rate == 0 || index == last) return;
        crossing = ((rate > 0 ? index + 1 : index) * size - origin) / rate;
        stride = size / std::abs(rate);
    }

    void advance() {
        index += step;
        crossing = index == last ? INFINITE : crossing + stride;
    }

    int index, step, last;
    double crossing = INFINITE;  // the distance along the ray at which `index` changes next
    double stride = 0;           // from one crossing to the next
};

// Calls `visit(x, z, part)` with the part of the span over each square until it returns true, and says whether it did.
template <typename Visit>
bool walk_squares(const Ray& ray, Span span, const Squares& squares, const Visit& visit) {
    AxisWalk x(ray.origin.x, ray.direction.x, span.near, squares.size, squares.first_x, squares.last_x);
    AxisWalk z(ray.origin.z, ray.direction.z, span.near, squares.size, squares.first_z, squares.last_z);
    while (true) {
        const bool x_first = x.crossing < z.crossing;
        const double crossing = x_first ? x.crossing : z.crossing;
        if (visit(x.index, z.index, Span{span.near, std::min(span.far, crossing)})) return true;
        if (!(crossing < span.far)) return false;
        span.near = crossing;
        if (x_first) {
            x.advance();
        } else {
            z.advance();
        }
    }
}

}  // namespace vistrel
