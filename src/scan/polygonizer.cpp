/*
 * Samples a function on a grid over a box and draws triangles where it crosses the threshold. The
 * grid is walked in rows along z, and the eight corners of a cube form an index into the table of
 * cuts. The edges found there become vertices by interpolation between their two corners.
 */
#include "scan/polygonizer.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/abort.h"
#include "scan/cube_table.h"
#include "scan/polygon.h"

namespace vistrel {
namespace {

struct Corner {
    Vector point;
    double value;
};

using Cube = std::array<Corner, 8>;

// Where the straight line between the two values reaches the threshold. It does not depend on their order.
Vector find_crossing(const Corner& a, const Corner& b, double threshold) {
    const auto& [above, below] = a.value > threshold ? std::tie(a, b) : std::tie(b, a);
    // The edges of a cut join a corner above to one that is not, so the divisor is positive. With
    // values 3 and 0 and a threshold of 1, the weight is 1/3.
    const double weight = (threshold - below.value) / (above.value - below.value);
    return weight * above.point + (1 - weight) * below.point;
}

void polygonize_cube(const Object& object, const LevelSet& surface, const Cube& cube, const ClipTree* clip,
                     bool invert) {
    unsigned configuration = 0;
    // A value equal to the threshold counts as below, just as in find_crossing.
    for (size_t i = 0; i < cube.size(); ++i) configuration |= (cube[i].value > surface.threshold ? 1U : 0U) << i;

    const CubeCut& cut = cube_cut(configuration);
    for (const auto& edges : std::span(cut.triangles).first(cut.triangle_count)) {
        std::array<ScanVertex, 3> triangle{};
        std::ranges::transform(edges, triangle.begin(), [&](const CubeEdge& edge) {
            const Vector point = find_crossing(cube[edge.from], cube[edge.to], surface.threshold);
            return make_vertex(object, point, surface.normal(object, point), invert);
        });
        render_polygon(object, triangle, clip);
    }
}

// The cubes along z from the one with its lowest corner at `start`. Each takes over a face from the one before.
void polygonize_row(const Object& object, const LevelSet& surface, Vector start, const Vector& step,
                    const ClipTree* clip, bool invert) {
    Cube cube{};
    // There is one more layer of corners than of cubes, as the first only fills the far face.
    for (int layer = 0; layer <= object.v_steps; ++layer, start.z += step.z) {
        for (size_t i = 0; i < 4; ++i) {
            const Vector point = start + Vector{(i & 1) != 0 ? step.x : 0, (i & 2) != 0 ? step.y : 0, 0};
            // The old far face, corners 4 to 7, becomes the near one, and the new sample takes its
            // place.
            cube[i] = std::exchange(cube[i + 4], {point, surface.value(object, point)});
        }
        if (layer > 0) polygonize_cube(object, surface, cube, clip, invert);
    }
}

}  // namespace

void polygonize_grid(const Object& object, const LevelSet& surface, const ClipTree* clip, bool invert) {
    // This also keeps the step sizes below from being divided by zero.
    if (object.u_steps < 1 || object.v_steps < 1) return;
    const auto& [corner, extent] = surface.box;
    const Vector step{extent.x / object.u_steps, extent.y / object.v_steps, extent.z / object.v_steps};
    Vector start = corner;
    for (int i = 0; i < object.u_steps; ++i, start.x += step.x) {
        start.y = corner.y;
        for (int j = 0; j < object.v_steps; ++j, start.y += step.y) {
            if (poll_abort()) return;
            polygonize_row(object, surface, start, step, clip, invert);
        }
    }
}

}  // namespace vistrel
