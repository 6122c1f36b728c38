/*
 * Builds each transform as a matrix and its inverse side by side. Rotations get the inverse by
 * transposing, scales and translations from reciprocal or negated arguments, and a shear by
 * computing it. Points are row vectors, so the rows of a matrix say where the axes go, and a
 * product applies its left factor first.
 */
#include "core/transform.h"

#include "core/allocate.h"
#include "core/errors.h"

namespace vistrel {
namespace {

Matrix multiply_matrix(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j) {
            for (size_t k = 0; k < 4; ++k) product[i][j] += a[i][k] * b[k][j];
        }
    }
    return product;
}

Matrix transpose_matrix(const Matrix& m) {
    Matrix transposed{};
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j) transposed[i][j] = m[j][i];
    }
    return transposed;
}

// The matrix that sends the unit vectors along x, y and z to the three rows, and the origin to `offset`.
Matrix matrix_of(const std::array<Vector, 3>& rows, const Vector& offset = {}) {
    const auto& [x, y, z] = rows;
    return {{{x.x, x.y, x.z, 0}, {y.x, y.y, y.z, 0}, {z.x, z.y, z.z, 0}, {offset.x, offset.y, offset.z, 1}}};
}

Matrix scale_matrix(const Vector& s) { return matrix_of({{{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}}}); }

Transform rotation_of(const std::array<Vector, 3>& rows) {
    const Matrix forward = matrix_of(rows);
    // Transposing inverts only a matrix with perpendicular unit rows, so callers must pass such
    // rows.
    return {forward, transpose_matrix(forward)};
}

bool is_finite(const Matrix& m) {
    return std::ranges::all_of(m, [](const auto& row) { return vistrel::is_finite({row[0], row[1], row[2]}); });
}

}  // namespace

std::array<Vector, 3> invert_3x3_matrix(const std::array<Vector, 3>& rows) {
    const auto& [a, b, c] = rows;
    // Rows whose triple product is 0 make the reciprocal infinite, which leaves infinities or NaNs
    // in the result for `is_invertible` to find.
    const double reciprocal = 1 / dot(a, cross(b, c));
    return {cross(b, c) * reciprocal, cross(c, a) * reciprocal, cross(a, b) * reciprocal};
}

std::unique_ptr<Transform> new_transform() {
    return allocate(Transform{}, [] { fatal(stdout, "Cannot allocate transformation"); });
}

Transform make_scale_transform(const Vector& factors) {
    return {scale_matrix(factors), scale_matrix({1 / factors.x, 1 / factors.y, 1 / factors.z})};
}

Transform make_translate_transform(const Vector& offset) {
    constexpr std::array<Vector, 3> AXES{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return {matrix_of(AXES, offset), matrix_of(AXES, -offset)};
}

Transform make_rotate_transform(const Vector& angles) {
    const Vector c{std::cos(angles.x), std::cos(angles.y), std::cos(angles.z)};
    const Vector s{std::sin(angles.x), std::sin(angles.y), std::sin(angles.z)};
    const Transform about_x = rotation_of({{{1, 0, 0}, {0, c.x, s.x}, {0, -s.x, c.x}}});
    const Transform about_y = rotation_of({{{c.y, 0, -s.y}, {0, 1, 0}, {s.y, 0, c.y}}});
    const Transform about_z = rotation_of({{{c.z, s.z, 0}, {-s.z, c.z, 0}, {0, 0, 1}}});
    return compose_transform(compose_transform(about_x, about_y), about_z);
}

// The axis must have unit length, or the transpose that `rotation_of` takes is no inverse. For the
// axis (0, 0, 1) the rows become (c, s, 0), (-s, c, 0) and (0, 0, 1), a plain turn about z.
Transform make_axis_rotate_transform(const Vector& axis, double angle) {
    const auto [x, y, z] = axis;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double k = 1 - c;
    return rotation_of({{{x * x + (1 - x * x) * c, x * y * k + z * s, x * z * k - y * s},
                         {x * y * k - z * s, y * y + (1 - y * y) * c, y * z * k + x * s},
                         {x * z * k + y * s, y * z * k - x * s, z * z + (1 - z * z) * c}}});
}

Transform make_axes_transform(const std::array<Vector, 3>& axes) {
    const Transform onto_axes = rotation_of(axes);
    // The rotation built from the axes carries x, y and z onto them, so swapping its two matrices
    // gives the reverse.
    return {onto_axes.inverse, onto_axes.forward};
}

std::optional<Transform> make_shear_transform(const std::array<double, 6>& factors) {
    // A determinant this small is what rounding leaves of zero.
    constexpr double MIN_DETERMINANT = 1e-12;
    const auto [xy, xz, yx, yz, zx, zy] = factors;
    const std::array<Vector, 3> rows{{{1, xy, xz}, {yx, 1, yz}, {zx, zy, 1}}};
    // `invert_3x3_matrix` returns the inverse's transpose, hence the second transposing.
    const Transform shear{matrix_of(rows), transpose_matrix(matrix_of(invert_3x3_matrix(rows)))};
    // Factors `xy` and `yx` of 1 with the rest 0 make two equal rows and a determinant of 0, so
    // nothing is returned.
    if (std::abs(dot(rows[0], cross(rows[1], rows[2]))) < MIN_DETERMINANT || !is_invertible(shear)) return std::nullopt;
    return shear;
}

Transform make_perspective_transform(double distance) {
    Transform perspective;
    perspective.forward[2][3] = 1 / distance;
    perspective.inverse[2][3] = -1 / distance;
    return perspective;
}

// Moves first, so that the turn is about `base`, and shrinks last, when the axis already lies
// along z. The axis (1, 0, 0) has a lean of 1, a hinge of (0, 1, 0) and an angle of -90 degrees,
// which takes it to (0, 0, 1).
Transform make_canonical_transform(const Vector& base, const Vector& axis, double radius, double height) {
    // An axis that leans less than this lies along z, and may be turned about any line across it.
    constexpr double MIN_LEAN = 1e-10;
    const double lean = std::hypot(axis.x, axis.y);
    const Vector hinge = lean < MIN_LEAN ? Vector{1, 0, 0} : Vector{-axis.y, axis.x, 0} / lean;
    const Transform upright = make_axis_rotate_transform(hinge, -std::atan2(lean, axis.z));
    const Transform shrink = make_scale_transform({1 / radius, 1 / radius, 1 / height});
    return compose_transform(compose_transform(make_translate_transform(-base), upright), shrink);
}

Transform compose_transform(const Transform& first, const Transform& then) {
    // The inverse undoes `then` before `first`, so its factors stand in the opposite order.
    return {multiply_matrix(first.forward, then.forward), multiply_matrix(then.inverse, first.inverse)};
}

bool is_invertible(const Transform& t) { return is_finite(t.forward) && is_finite(t.inverse); }

}  // namespace vistrel
