// The control net of a bicubic Bezier patch, or of a piece of one.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/vector.h"

namespace vistrel {

inline constexpr size_t BEZIER_POINTS = 16;

// Four rows of four points; u runs along a row, and v down a column.
using BezierNet = std::array<Vector, BEZIER_POINTS>;

enum BezierCorner : size_t { P00 = 0, P03 = 3, P30 = 12, P33 = 15 };
enum BezierSide { U_START, U_END, V_START, V_END };

struct BezierSphere {
    Vector center;
    double radius_squared;
};

struct BezierTriangle {
    std::array<Vector, 3> corners;
    Vector normal;  // of unit length
};

BezierSphere compute_bezier_sphere(const BezierNet& net);

// Whether all the points are nearer than `flatness` to the plane of three corners. False when these span no plane.
bool is_bezier_flat(const BezierNet& net, double flatness);

std::array<BezierNet, 2> split_bezier_u(const BezierNet& net);
std::array<BezierNet, 2> split_bezier_v(const BezierNet& net);

// Makes one side a straight line, and leaves the other three as they are.
void straighten_side(BezierNet& net, BezierSide side);

// Nothing when the triangle has no area to speak of.
std::optional<BezierTriangle> make_bezier_triangle(const Vector& a, const Vector& b, const Vector& c);

// The triangles that stand for a flat net: two, or one where a side has shrunk to a point.
template <typename Visit>
void for_each_triangle(const BezierNet& net, const Visit& visit) {
    if (const auto first = make_bezier_triangle(net[P00], net[P03], net[P33])) visit(*first);
    if (const auto second = make_bezier_triangle(net[P00], net[P33], net[P30])) visit(*second);
}

}  // namespace vistrel
