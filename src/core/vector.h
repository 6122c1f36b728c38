// Points, directions, normals and colours.
#pragma once

#include <algorithm>
#include <cmath>

namespace vistrel {

// Without default values, so that large scratch arrays cost nothing to make. `Vector{}` is zero.
struct Vector {
    double x, y, z;

    constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr bool operator==(const Vector&) const = default;
};

constexpr Vector operator+(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector operator-(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector operator-(const Vector& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector operator*(double k, const Vector& v) { return {k * v.x, k * v.y, k * v.z}; }
constexpr Vector operator*(const Vector& v, double k) { return k * v; }
constexpr Vector operator/(const Vector& v, double k) { return {v.x / k, v.y / k, v.z / k}; }
constexpr Vector& operator+=(Vector& a, const Vector& b) { return a = a + b; }

// Component by component, as when light passes a coloured filter.
constexpr Vector operator*(const Vector& a, const Vector& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

constexpr Vector splat(double value) { return {value, value, value}; }
constexpr double dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vector min(const Vector& a, const Vector& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
constexpr Vector max(const Vector& a, const Vector& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

constexpr double length_squared(const Vector& v) { return dot(v, v); }
inline double length(const Vector& v) { return std::sqrt(dot(v, v)); }
inline bool is_finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

[[gnu::cold]] void report_bad_length(double squared_length);

// Scales `v` to unit length and returns the length it had. A vector too short to have a direction is reported,
// and counts as the unit vector along x.
inline double VecNormalize(Vector& v) {
    constexpr double MIN_SQUARED_LENGTH = 1e-20;
    const double squared = dot(v, v);
    if (squared < MIN_SQUARED_LENGTH) {
        report_bad_length(squared);
        v = {1, 0, 0};
        return 1;
    }
    const double former_length = std::sqrt(squared);
    v = v * (1 / former_length);
    return former_length;
}

inline Vector normalized(Vector v) {
    VecNormalize(v);
    return v;
}

inline Vector compute_half_vector(const Vector& a, const Vector& b) { return normalized(a + b); }

// The mirror image of `v` about the line of the unit normal.
inline Vector reflect_vector(const Vector& v, const Vector& normal) {
    return normalized(2 * dot(v, normal) * normal - v);
}

inline double distance_from_y_axis(const Vector& p) { return std::sqrt(p.x * p.x + p.z * p.z); }

// The angle of a point about the y axis, from +x towards +z: 0 to 2 pi. `radius` is its distance from the axis.
double azimuth(const Vector& point, double radius);

struct Ray {
    Vector origin, direction;

    constexpr Vector at(double t) const { return origin + t * direction; }
};

}  // namespace vistrel
