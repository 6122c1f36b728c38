#include "objects/bezier_net.h"

#include "core/numbers.h"

namespace vistrel {
namespace {

// Corners closer than this are one point.
constexpr double SAME_CORNER = 1e-6;

// A triangle that is narrower for its length is a line, whatever its size.
constexpr double MIN_ASPECT = 1e-10;

// The steps through a net from one point to the next.
constexpr size_t ALONG_U = 1;
constexpr size_t ALONG_V = 4;

constexpr Vector mean(const Vector& a, const Vector& b) { return 0.5 * (a + b); }

// De Casteljau's halving of each of the four curves that run one way.
template <size_t ALONG, size_t ACROSS>
std::array<BezierNet, 2> split_bezier(const BezierNet& net) {
    std::array<BezierNet, 2> halves;
    for (size_t first = 0; first < 4 * ACROSS; first += ACROSS) {
        const Vector a = net[first], b = net[first + ALONG], c = net[first + 2 * ALONG], d = net[first + 3 * ALONG];
        const Vector ab = mean(a, b), bc = mean(b, c), cd = mean(c, d);
        const Vector abc = mean(ab, bc), bcd = mean(bc, cd);
        const std::array points{a, ab, abc, mean(abc, bcd), bcd, cd, d};
        for (size_t i = 0; i < 4; ++i) {
            halves[0][first + i * ALONG] = points[i];
            halves[1][first + i * ALONG] = points[i + 3];
        }
    }
    return halves;
}

// Of the triangle that has these edges at one corner.
std::optional<Vector> unit_normal(const Vector& first_edge, const Vector& second_edge) {
    const Vector normal = cross(second_edge, first_edge);
    const double area = length(normal);
    const double longest_squared = std::max(length_squared(first_edge), length_squared(second_edge));
    if (area > MIN_ASPECT * longest_squared && area < INFINITE) return normal / area;
    return std::nullopt;
}

// From P00 to a neighbouring corner, or to the opposite one where that side has shrunk to a point.
Vector edge_towards(const BezierNet& net, BezierCorner corner) {
    const Vector edge = net[corner] - net[P00];
    return length(edge) < SAME_CORNER ? net[P33] - net[P00] : edge;
}

}  // namespace

BezierSphere compute_bezier_sphere(const BezierNet& net) {
    Vector sum{};
    for (const Vector& point : net) sum += point;
    const Vector center = sum / BEZIER_POINTS;
    double radius_squared = 0;
    for (const Vector& point : net) radius_squared = std::max(radius_squared, length_squared(point - center));
    return {center, radius_squared};
}

bool is_bezier_flat(const BezierNet& net, double flatness) {
    const auto normal = unit_normal(edge_towards(net, P03), edge_towards(net, P30));
    return normal && std::ranges::all_of(
                         net, [&](const Vector& point) { return std::abs(dot(*normal, point - net[P00])) < flatness; });
}

std::array<BezierNet, 2> split_bezier_u(const BezierNet& net) { return split_bezier<ALONG_U, ALONG_V>(net); }
std::array<BezierNet, 2> split_bezier_v(const BezierNet& net) { return split_bezier<ALONG_V, ALONG_U>(net); }

void straighten_side(BezierNet& net, BezierSide side) {
    const size_t first = side == U_END ? P03 : side == V_END ? P30 : P00;
    const size_t step = side == U_START || side == U_END ? ALONG_V : ALONG_U;
    const Vector third = (net[first + 3 * step] - net[first]) / 3;
    net[first + step] = net[first] + third;
    net[first + 2 * step] = net[first + step] + third;
}

std::optional<BezierTriangle> make_bezier_triangle(const Vector& a, const Vector& b, const Vector& c) {
    if (const auto normal = unit_normal(b - a, c - a)) return BezierTriangle{{a, b, c}, *normal};
    return std::nullopt;
}

}  // namespace vistrel
