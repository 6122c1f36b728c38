#include "scan/cube_table.h"

#include <algorithm>
#include <string_view>

namespace vistrel {
namespace {

using Rotation = std::array<uint8_t, 8>;

// Where each of the 24 turns of a cube sends its corners.
constexpr Rotation cube_rotations[] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {4, 5, 0, 1, 6, 7, 2, 3}, {6, 7, 4, 5, 2, 3, 0, 1}, {2, 3, 6, 7, 0, 1, 4, 5},
    {2, 0, 3, 1, 6, 4, 7, 5}, {3, 2, 1, 0, 7, 6, 5, 4}, {1, 3, 0, 2, 5, 7, 4, 6}, {1, 5, 3, 7, 0, 4, 2, 6},
    {5, 4, 7, 6, 1, 0, 3, 2}, {4, 0, 6, 2, 5, 1, 7, 3}, {1, 0, 5, 4, 3, 2, 7, 6}, {2, 6, 0, 4, 3, 7, 1, 5},
    {4, 6, 5, 7, 0, 2, 1, 3}, {7, 3, 5, 1, 6, 2, 4, 0}, {7, 5, 6, 4, 3, 1, 2, 0}, {7, 6, 3, 2, 5, 4, 1, 0},
    {0, 4, 1, 5, 2, 6, 3, 7}, {0, 2, 4, 6, 1, 3, 5, 7}, {3, 1, 7, 5, 2, 0, 6, 4}, {5, 1, 4, 0, 7, 3, 6, 2},
    {6, 4, 2, 0, 7, 5, 3, 1}, {3, 7, 2, 6, 1, 5, 0, 4}, {6, 2, 7, 3, 4, 0, 5, 1}, {5, 7, 1, 3, 4, 6, 0, 2},
};

struct CubeClass {
    unsigned representative;
    std::string_view triangles;  // each vertex lies on the edge between two corners
};

// Every configuration is a turn of one of these. Where a face has its corners above and below by turns, the
// triangles always join the two that are above, so that neighbouring cubes agree.
constexpr CubeClass cube_classes[] = {
    {0b00000000, ""},
    {0b00000001, "0-2 0-1 0-4"},
    {0b00000011, "0-2 1-5 0-4; 0-2 1-3 1-5"},
    {0b00001001, "0-4 0-2 2-3; 0-4 2-3 3-7; 0-4 3-7 1-3; 0-4 1-3 0-1"},
    {0b10000001, "0-2 0-1 0-4; 3-7 6-7 5-7"},
    {0b00000111, "0-4 2-6 1-5; 2-6 2-3 1-5; 1-5 2-3 1-3"},
    {0b01000011, "6-7 4-6 0-4; 6-7 0-4 1-5; 6-7 1-5 1-3; 6-7 1-3 0-2; 6-7 0-2 2-6"},
    {0b00101001, "0-1 1-5 1-3; 0-2 0-4 4-5; 0-2 4-5 5-7; 0-2 5-7 3-7; 0-2 3-7 2-3"},
    {0b00001111, "0-4 2-6 1-5; 1-5 2-6 3-7"},
    {0b00010111, "2-6 4-5 4-6; 2-6 1-5 4-5; 2-6 2-3 1-5; 2-3 1-3 1-5"},
    {0b00100111, "0-4 2-6 4-5; 2-6 5-7 4-5; 2-6 2-3 5-7; 2-3 1-3 5-7"},
    {0b01000111, "0-4 1-3 1-5; 0-4 2-3 1-3; 0-4 4-6 2-3; 4-6 6-7 2-3"},
    {0b10000111, "0-4 2-6 6-7; 0-4 6-7 5-7; 0-4 5-7 1-5; 1-3 3-7 2-3"},
    {0b01101001, "0-4 4-6 4-5; 0-1 1-5 1-3; 0-2 2-3 2-6; 5-7 6-7 3-7"},
    {0b10100101, "0-4 2-6 4-5; 4-5 2-6 6-7; 0-1 1-5 2-3; 1-5 3-7 2-3"},
    {0b00011111, "4-6 2-6 4-5; 2-6 1-5 4-5; 1-5 2-6 3-7"},
    {0b10010111, "2-6 6-7 4-6; 4-5 5-7 1-5; 1-3 3-7 2-3"},
    {0b01100111, "0-4 4-6 4-5; 1-3 6-7 2-3; 1-3 5-7 6-7"},
    {0b00111111, "4-6 2-6 3-7; 4-6 3-7 5-7"},
    {0b01101111, "0-4 4-6 4-5; 3-7 5-7 6-7"},
    {0b11100111, "0-4 4-6 4-5; 1-3 3-7 2-3"},
    {0b01111111, "3-7 5-7 6-7"},
    {0b11111111, ""},
};

unsigned rotate_configuration(unsigned configuration, const Rotation& rotation) {
    unsigned rotated = 0;
    for (size_t corner = 0; corner < 8; ++corner) rotated |= (configuration >> corner & 1) << rotation[corner];
    return rotated;
}

// The triangles of a class, in the corners of a cube that `rotation` turns into its representative.
CubeCut turn_back(const CubeClass& cube_class, const Rotation& rotation) {
    const auto corner = [&](size_t at) {
        return static_cast<uint8_t>(std::ranges::find(rotation, cube_class.triangles[at] - '0') - rotation.begin());
    };
    CubeCut cut{};
    size_t dash = 0;
    for (size_t vertex = 0; (dash = cube_class.triangles.find('-', dash + 1)) != std::string_view::npos; ++vertex) {
        cut.triangles[vertex / 3][vertex % 3] = {corner(dash - 1), corner(dash + 1)};
        cut.triangle_count = vertex / 3 + 1;
    }
    return cut;
}

CubeCut find_cut(unsigned configuration) {
    for (const Rotation& rotation : cube_rotations) {
        const unsigned rotated = rotate_configuration(configuration, rotation);
        const CubeClass* found = std::ranges::find(cube_classes, rotated, &CubeClass::representative);
        if (found != std::end(cube_classes)) return turn_back(*found, rotation);
    }
    return {};
}

}  // namespace

const CubeCut& cube_cut(unsigned configuration) {
    static const auto cube_configurations = [] {
        std::array<CubeCut, 256> cuts{};
        for (unsigned i = 0; i < cuts.size(); ++i) cuts[i] = find_cut(i);
        return cuts;
    }();
    return cube_configurations[configuration];
}

}  // namespace vistrel
