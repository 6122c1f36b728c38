// The ways in which shapes cut themselves into polygons.
#pragma once

#include <array>
#include <span>

#include "core/abort.h"
#include "scan/polygon.h"

namespace vistrel {

// A shade less than 2 pi. Pictures are tuned to the vertices that it gives.
inline constexpr double FULL_TURN = 6.283185207179587;

// The point at the fraction `u` of the way round the unit circle about the z axis.
inline Vector around_z(double u) { return {std::cos(u * FULL_TURN), std::sin(u * FULL_TURN), 0}; }

// How one direction of the grid ends. Its lines are reached by repeated addition, and the last of them lands a
// little off 1, so a surface that closes has to say so.
enum class GridEnd {
    OPEN,   // the last line lies where the steps add up to
    WRAP,   // the last line is the first: the surface closes on itself, with no seam
    EXACT,  // the last line lies at 1 exactly, where the shape meets a point or a neighbouring piece
};

// Draws `u_steps` by `v_steps` quadrilaterals. `vertex_at(u, v)` gives the `ScanVertex` for parameters from 0 to 1.
template <typename VertexAt>
void render_grid(const Object& object, const ClipTree* clip, GridEnd u_end, GridEnd v_end, const VertexAt& vertex_at) {
    if (object.u_steps < 1 || object.v_steps < 1) return;
    const double du = 1.0 / object.u_steps;
    const double dv = 1.0 / object.v_steps;
    const auto next_line = [](GridEnd end, double line, double step, bool last) {
        if (!last || end == GridEnd::OPEN) return line + step;
        return end == GridEnd::WRAP ? 0.0 : 1.0;
    };
    double u = 0;
    for (int column = 0; column < object.u_steps && !aborted; ++column, u += du) {
        const double next_u = next_line(u_end, u, du, column == object.u_steps - 1);
        double v = 0;
        ScanVertex left = vertex_at(u, v);
        ScanVertex right = vertex_at(next_u, v);
        for (int row = 0; row < object.v_steps; ++row, v += dv) {
            const double next_v = next_line(v_end, v, dv, row == object.v_steps - 1);
            const std::array quad{left, vertex_at(u, next_v), vertex_at(next_u, next_v), right};
            render_polygon(object, quad, clip);
            left = quad[1];
            right = quad[2];
        }
    }
}

// Draws a convex polygon with one normal. Both are given in the object's own space.
void render_facet(const Object& object, std::span<const Vector> corners, const Vector& normal, const ClipTree* clip,
                  bool invert);

}  // namespace vistrel
