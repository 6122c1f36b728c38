// The triangles of neighbouring cubes meet along their common face, whichever corners are above.
#include <gmock/gmock.h>

#include <map>
#include <span>

#include "scan/cube_table.h"

namespace vistrel {
namespace {

// Two cubes side by side along `axis`, the second one higher. A lattice point is numbered by its coordinates, the
// one along the axis from 0 to 2 and the others 0 or 1.
struct CubePair {
    int axis;

    static std::array<int, 3> coordinates(int point) { return {point % 3, point / 3 % 3, point / 9}; }

    int point(unsigned corner, int cube) const {
        std::array<int, 3> at{int(corner & 1), int(corner >> 1 & 1), int(corner >> 2 & 1)};
        at[size_t(axis)] += cube;
        return at[0] + 3 * at[1] + 9 * at[2];
    }

    // The twelve corners of the two, the four that they share once.
    std::vector<int> points() const {
        std::vector<int> all;
        for (unsigned corner = 0; corner < 8; ++corner) all.push_back(point(corner, 0));
        for (unsigned corner = 0; corner < 8; ++corner) {
            if (std::ranges::find(all, point(corner, 1)) == all.end()) all.push_back(point(corner, 1));
        }
        return all;
    }
};

// A vertex lies on a lattice edge, a side joins two vertices.
using LatticeEdge = std::pair<int, int>;
using Side = std::pair<LatticeEdge, LatticeEdge>;

template <typename T>
std::pair<T, T> sorted(T a, T b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

// Whether every end of the side's edges has the coordinate `value` on `axis`.
bool lies_in_plane(const Side& side, int axis, int value) {
    const auto& [a, b] = side;
    return std::ranges::all_of(std::array{a.first, a.second, b.first, b.second},
                               [&](int point) { return CubePair::coordinates(point)[size_t(axis)] == value; });
}

// The sides of the cube's triangles, each with the number of triangles that have it.
std::map<Side, int> sides_of(const CubePair& pair, int cube, const std::map<int, bool>& above) {
    unsigned configuration = 0;
    for (unsigned corner = 0; corner < 8; ++corner)
        configuration |= unsigned{above.at(pair.point(corner, cube))} << corner;

    std::map<Side, int> sides;
    const CubeCut& cut = cube_cut(configuration);
    for (const auto& triangle : std::span(cut.triangles).first(cut.triangle_count)) {
        std::array<LatticeEdge, 3> vertices;
        for (size_t i = 0; i < 3; ++i) {
            const auto [from, to] = triangle[i];
            EXPECT_NE(configuration >> from & 1, configuration >> to & 1) << "an edge that the surface does not cross";
            vertices[i] = sorted(pair.point(from, cube), pair.point(to, cube));
        }
        for (size_t i = 0; i < 3; ++i) ++sides[sorted(vertices[i], vertices[(i + 1) % 3])];
    }
    return sides;
}

// Where the cube's surface meets the common face: the sides there that belong to one triangle. Every other side
// within the cube belongs to two.
std::vector<Side> rim_on_common_face(const CubePair& pair, int cube, const std::map<int, bool>& above) {
    std::vector<Side> rim;
    for (const auto& [side, count] : sides_of(pair, cube, above)) {
        bool on_a_face = false;
        for (int axis = 0; axis < 3; ++axis) {
            const int low = axis == pair.axis ? cube : 0;
            on_a_face = on_a_face || lies_in_plane(side, axis, low) || lies_in_plane(side, axis, low + 1);
        }
        EXPECT_TRUE(count == 2 || (count == 1 && on_a_face)) << "a side of " << count << " triangles";
        if (count == 1 && lies_in_plane(side, pair.axis, 1)) rim.push_back(side);
    }
    return rim;
}

TEST(CubeTable, NeighbouringCubesCloseTheSurfaceForEveryChoiceOfCornersAbove) {
    for (int axis = 0; axis < 3; ++axis) {
        const CubePair pair{axis};
        const std::vector<int> points = pair.points();
        ASSERT_EQ(points.size(), 12U);
        for (unsigned choice = 0; choice < 1U << 12; ++choice) {
            std::map<int, bool> above;
            for (size_t i = 0; i < points.size(); ++i) above[points[i]] = (choice >> i & 1) != 0;
            ASSERT_EQ(rim_on_common_face(pair, 0, above), rim_on_common_face(pair, 1, above))
                << "along axis " << axis << ", choice " << choice;
        }
    }
}

}  // namespace
}  // namespace vistrel
