// How a surface cuts a cube, given which corners are above it.
//
// Bits 0, 1 and 2 of a corner's number choose the far side in x, y and z. A configuration has the bit of each
// corner that is above.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vistrel {

struct CubeEdge {
    uint8_t from, to;
};

struct CubeCut {
    size_t triangle_count;
    std::array<std::array<CubeEdge, 3>, 5> triangles;
};

const CubeCut& cube_cut(unsigned configuration);

}  // namespace vistrel
