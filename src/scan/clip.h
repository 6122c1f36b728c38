// Polygons in screen coordinates, and cutting them down to the view.
#pragma once

#include <array>

#include "scan/polygon.h"

namespace vistrel {

struct ScreenVertex {
    Vector screen;
    double w;  // the fourth screen coordinate; after the division by it, its reciprocal
    Vector world;
    Vector local;
    Vector normal;
};

// Every field is interpolated alike.
inline ScreenVertex operator+(const ScreenVertex& a, const ScreenVertex& b) {
    return {a.screen + b.screen, a.w + b.w, a.world + b.world, a.local + b.local, a.normal + b.normal};
}
inline ScreenVertex operator*(const ScreenVertex& a, double k) {
    return {a.screen * k, a.w * k, a.world * k, a.local * k, a.normal * k};
}
inline ScreenVertex operator-(const ScreenVertex& a, const ScreenVertex& b) { return a + b * -1; }

struct ScanPolygon {
    // Each of the six planes adds a vertex at most to a convex polygon, and half as many again to a twisted
    // quadrilateral.
    static constexpr size_t ROOM = 2 * MAX_POLY_VERTICES;

    size_t count = 0;
    std::array<ScreenVertex, ROOM> v;

    void add(const ScreenVertex& vertex) {
        if (count < ROOM) v[count++] = vertex;
    }
    std::span<ScreenVertex> vertices() { return {v.data(), count}; }
    std::span<const ScreenVertex> vertices() const { return {v.data(), count}; }
};

// Keeps the part whose screen coordinates, once divided, lie from `low` to `high`. False when none does.
bool clip_poly_to_box(ScanPolygon& polygon, const Vector& low, const Vector& high);

}  // namespace vistrel
