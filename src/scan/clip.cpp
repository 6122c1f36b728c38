/*
 * Cuts a polygon down to a box in homogeneous screen coordinates, before anything is divided by w.
 * A first pass over the vertices notes which planes they lie outside, so a polygon wholly beyond
 * one plane is dropped and planes with every vertex inside are skipped. Each remaining plane
 * rewrites the polygon in place for the next.
 */
#include "scan/clip.h"

#include <algorithm>

namespace vistrel {
namespace {

struct ClipPlane {
    int axis;
    double sign;
    double limit;

    // Positive outside.
    double excess(const ScreenVertex& vertex) const { return sign * (vertex.screen[axis] - limit * vertex.w); }
};

void clip_poly_to_plane(ScanPolygon& polygon, const ClipPlane& plane) {
    if (polygon.count == 0) return;
    ScanPolygon kept;
    // Starting from the last vertex includes the edge that closes the polygon.
    const ScreenVertex* from = &polygon.vertices().back();
    for (const ScreenVertex& to : polygon.vertices()) {
        const bool to_inside = plane.excess(to) <= 0;
        if (to_inside != (plane.excess(*from) <= 0)) {
            // Always from the inner end, so that two polygons cut their common edge at the very same point.
            const ScreenVertex& inner = to_inside ? to : *from;
            const ScreenVertex& outer = to_inside ? *from : to;
            // With an excess of -1 inside and 3 outside, the weight is -1 / (-1 - 3) = 0.25.
            kept.add(inner + (outer - inner) * (plane.excess(inner) / (plane.excess(inner) - plane.excess(outer))));
        }
        if (to_inside) kept.add(to);
        from = &to;
    }
    polygon.count = kept.count;
    std::ranges::copy(kept.vertices(), polygon.v.begin());
}

}  // namespace

bool clip_poly_to_box(ScanPolygon& polygon, const Vector& low, const Vector& high) {
    const std::array<ClipPlane, 6> planes{
        {{0, -1, low.x}, {0, 1, high.x}, {1, -1, low.y}, {1, 1, high.y}, {2, -1, low.z}, {2, 1, high.z}}};

    // A bit for each plane.
    unsigned some_outside = 0;
    // An empty polygon leaves all bits set and so is rejected below.
    unsigned all_outside = ~0U;
    for (const ScreenVertex& vertex : polygon.vertices()) {
        unsigned outside = 0;
        for (size_t i = 0; i < planes.size(); ++i) outside |= (planes[i].excess(vertex) > 0 ? 1U : 0U) << i;
        some_outside |= outside;
        all_outside &= outside;
    }
    if (all_outside != 0) return false;

    for (size_t i = 0; i < planes.size(); ++i) {
        if ((some_outside >> i & 1) != 0) clip_poly_to_plane(polygon, planes[i]);
    }
    return polygon.count > 0;
}

}  // namespace vistrel
