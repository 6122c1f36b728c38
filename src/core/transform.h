// Affine transforms. Points are row vectors, so a translation sits in a matrix's last row.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "core/vector.h"

namespace vistrel {

using Matrix = std::array<std::array<double, 4>, 4>;

constexpr Matrix identity_matrix() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

// The rows of the inverse's transpose: each has a dot product of 1 with its own row and 0 with the other two.
// Not finite when the rows are dependent.
std::array<Vector, 3> invert_3x3_matrix(const std::array<Vector, 3>& rows);

struct Transform {
    Matrix forward = identity_matrix();
    Matrix inverse = identity_matrix();
};

std::unique_ptr<Transform> new_transform();

Transform make_scale_transform(const Vector& factors);
Transform make_translate_transform(const Vector& offset);
// About x, then y, then z; in radians.
Transform make_rotate_transform(const Vector& angles);
// Counter-clockwise as seen from the tip of the unit axis.
Transform make_axis_rotate_transform(const Vector& axis, double angle);
// Turns three perpendicular unit vectors onto x, y and z.
Transform make_axes_transform(const std::array<Vector, 3>& axes);
// The factors are what x adds to y and z, y to x and z, and z to x and y. Nothing when they flatten space.
std::optional<Transform> make_shear_transform(const std::array<double, 6>& factors);
// Leaves 1 + z / distance in the fourth coordinate.
Transform make_perspective_transform(double distance);
// Carries `base` to the origin and the unit `axis` onto +z, then shrinks `radius` and `height` to 1.
Transform make_canonical_transform(const Vector& base, const Vector& axis, double radius, double height);

// First one, then the other.
Transform compose_transform(const Transform& first, const Transform& then);

// False once a zero, infinite or undefined factor has gone into it.
bool is_invertible(const Transform& t);

inline Vector map_vector(const Vector& v, const Matrix& m) {
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],  //
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],  //
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

inline Vector map_point(const Vector& p, const Matrix& m) {
    return map_vector(p, m) + Vector{m[3][0], m[3][1], m[3][2]};
}

inline Vector map_by_transpose(const Vector& n, const Matrix& m) {
    return {n.x * m[0][0] + n.y * m[0][1] + n.z * m[0][2],  //
            n.x * m[1][0] + n.y * m[1][1] + n.z * m[1][2],  //
            n.x * m[2][0] + n.y * m[2][1] + n.z * m[2][2]};
}

// None of these normalises its result.
inline Vector transform_point(const Vector& p, const Transform& t) { return map_point(p, t.forward); }
inline Vector untransform_point(const Vector& p, const Transform& t) { return map_point(p, t.inverse); }
inline Vector transform_vector(const Vector& v, const Transform& t) { return map_vector(v, t.forward); }
inline Vector untransform_vector(const Vector& v, const Transform& t) { return map_vector(v, t.inverse); }
inline Vector transform_normal(const Vector& n, const Transform& t) { return map_by_transpose(n, t.inverse); }
inline Vector untransform_normal(const Vector& n, const Transform& t) { return map_by_transpose(n, t.forward); }

// A ray carried into another space, where its direction again has unit length.
struct CarriedRay {
    Ray ray;
    double scale;  // a distance along this ray is `scale` times the distance along the one it came from
};

inline CarriedRay map_ray(const Ray& ray, const Matrix& m) {
    Vector direction = map_vector(ray.direction, m);
    const double scale = VecNormalize(direction);
    return {{map_point(ray.origin, m), direction}, scale};
}

inline CarriedRay transform_ray(const Ray& ray, const Transform& t) { return map_ray(ray, t.forward); }
inline CarriedRay untransform_ray(const Ray& ray, const Transform& t) { return map_ray(ray, t.inverse); }

}  // namespace vistrel
