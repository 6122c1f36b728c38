#include "scan/polygon.h"

#include <algorithm>

#include "core/abort.h"
#include "scan/clip.h"
#include "scan/pixel.h"
#include "scan/zbuffer.h"

namespace vistrel {
namespace {

constexpr double FAR_PLANE = 1e6;

ScreenVertex project(const ScanVertex& vertex) {
    const Matrix& m = scan_frame.view_transform.forward;
    const auto [x, y, z] = vertex.world;
    const double w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    return {map_point(vertex.world, m), w, vertex.world, vertex.local, vertex.normal};
}

// Divided by w, the points vary linearly across the screen, and so does the reciprocal that restores them.
// The screen coordinates now count pixels from the picture's bottom left corner.
ScreenVertex divide(const ScreenVertex& vertex, const Vector& half_size) {
    const double q = 1 / vertex.w;
    return {vertex.screen * q + half_size, q, vertex.world * q, vertex.local * q, vertex.normal};
}

// Pixel i is sampled at i + 0.5. These give the first sample not before a coordinate, and the first after it.
int sample_from(double coordinate, int size) { return truncate_clamped(std::ceil(coordinate - 0.5), 0, size); }
int sample_after(double coordinate, int size) { return truncate_clamped(coordinate + 0.5, 0, size); }

// The fields along a line between two vertices, one pixel at a time.
struct Stepper {
    ScreenVertex value, delta;

    void step() { value = value + delta; }
};

Stepper start_stepper(const ScreenVertex& from, const ScreenVertex& to, int axis, int sample) {
    const double distance = to.screen[axis] - from.screen[axis];
    const ScreenVertex delta = (to - from) * (distance == 0 ? 1 : 1 / distance);
    return {from + delta * (sample + 0.5 - from.screen[axis]), delta};
}

void scan_span(const PolygonSource& source, int y, const ScreenVertex& left, const ScreenVertex& right) {
    const int first = sample_from(left.screen.x, viewpoint.xres);
    const int end = sample_after(right.screen.x, viewpoint.xres);
    if (first >= end) return;
    Stepper span = start_stepper(left, right, 0, first);
    for (int x = first; x < end && !poll_abort(); ++x, span.step()) {
        scan_pixel(source, x, viewpoint.yres - 1 - y, span.value);
    }
}

// One of the two ways up a polygon from its lowest vertex.
struct Side {
    size_t vertex;  // at the top of the edge being followed
    size_t stride;
    int end = -1;  // the first scanline above that edge
    Stepper edge = {};
};

// Moves on to the edge that crosses scanline `y`, for as long as the polygon has edges left.
void start_edge(Side& side, const ScanPolygon& polygon, int y, size_t& edges_left) {
    for (; side.end <= y && edges_left > 0; --edges_left) {
        const ScreenVertex& from = polygon.v[side.vertex];
        side.vertex = (side.vertex + side.stride) % polygon.count;
        const ScreenVertex& to = polygon.v[side.vertex];
        side.end = sample_after(to.screen.y, viewpoint.yres);
        if (side.end > y) side.edge = start_stepper(from, to, 1, y);
    }
}

void poly_scan(const PolygonSource& source, const ScanPolygon& polygon) {
    const auto vertices = polygon.vertices();
    const auto lowest = std::ranges::min_element(vertices, {}, [](const ScreenVertex& v) { return v.screen.y; });
    const auto start = static_cast<size_t>(lowest - vertices.begin());
    Side back{start, polygon.count - 1};
    Side forth{start, 1};
    int y = sample_from(lowest->screen.y, viewpoint.yres);
    for (size_t edges_left = polygon.count; edges_left > 0;) {
        start_edge(back, polygon, y, edges_left);
        start_edge(forth, polygon, y, edges_left);
        for (; y < back.end && y < forth.end; ++y, back.edge.step(), forth.edge.step()) {
            const ScreenVertex& a = back.edge.value;
            const ScreenVertex& b = forth.edge.value;
            const bool in_order = a.screen.x <= b.screen.x;
            scan_span(source, y, in_order ? a : b, in_order ? b : a);
        }
    }
}

}  // namespace

ScanVertex carry_to_world(const Object& object, const Vector& point, const Vector& normal, bool invert) {
    ScanVertex vertex{point, point, invert ? -normal : normal};
    for (const Object* level = &object; level != nullptr; level = level->parent) {
        if (!level->transform) continue;
        vertex.world = transform_point(vertex.world, *level->transform);
        vertex.normal = transform_normal(vertex.normal, *level->transform);
    }
    return vertex;
}

ScanVertex make_vertex(const Object& object, const Vector& point, const Vector& normal, bool invert) {
    ScanVertex vertex = carry_to_world(object, point, normal, invert);
    VecNormalize(vertex.normal);
    return vertex;
}

void render_polygon(const Object& object, std::span<const ScanVertex> vertices, const ClipTree* clip) {
    if (poll_abort()) return;
    ScanPolygon polygon;
    double longest_squared = 0;
    for (const ScanVertex& vertex : vertices) {
        polygon.add(project(vertex));
        longest_squared = std::max(longest_squared, length_squared(vertex.normal));
    }

    // The near plane lies halfway from the eye to the projection plane, which keeps w at a half or more.
    const Vector half_size{viewpoint.xres / 2.0, viewpoint.yres / 2.0, 0};
    const Vector low{-half_size.x, -half_size.y, -viewpoint.distance};
    if (!clip_poly_to_box(polygon, low, {half_size.x, half_size.y, FAR_PLANE})) return;

    for (ScreenVertex& vertex : polygon.vertices()) {
        vertex = divide(vertex, half_size);
        if (!is_finite(vertex.screen)) return;
    }
    poly_scan({object, clip, vertices, std::sqrt(longest_squared)}, polygon);
}

}  // namespace vistrel
