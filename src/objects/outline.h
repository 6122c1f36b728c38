// Closed outlines of any shape, as seen along z.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/vector.h"

namespace vistrel {

bool is_convex(std::span<const Vector> outline);

// Cuts up what lies within an odd number of an outline's edges, in bands from its lowest y to its highest.
class OutlineCutter {
public:
    // Two of its sides run along x.
    using Trapezoid = std::array<Vector, 4>;

    // The outline must be finite. A cutter that is used again reuses its memory.
    void start(std::span<const Vector> outline);

    // False when there are no more.
    bool next_band();
    std::span<const Trapezoid> pieces() const { return pieces_; }

private:
    struct Edge {
        Vector low, high;

        Vector at(double y) const;
    };

    double band_end() const;

    std::vector<Edge> waiting_;  // the lowest last
    std::vector<Edge> crossing_;
    std::vector<Trapezoid> pieces_;
    double y_ = 0;
    double thinnest_band_ = 0;
};

}  // namespace vistrel
