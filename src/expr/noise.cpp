/*
 * Builds smooth noise by hashing whole-number lattice points to fixed values and blending the
 * eight around a point. The octave functions run through sum_octaves, which calls noise_value at
 * doubling scales; that in turn takes its weights from find_lattice_step and its corners from
 * noise_lattice_value. Ripples reuse the noise to place their centres, so these come out the same
 * in each run, while random offsets draw on the random generator.
 */
#include "expr/noise.h"

#include <array>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/random.h"

namespace vistrel {
namespace {

// Keeps the coordinates of ordinary scenes positive, where truncation finds the cell.
constexpr double NOISE_OFFSET = 100000;
constexpr uint32_t NOISE_LATTICE_MULTIPLIERS[] = {99137, 113713, 55237, 994472, 441973};
constexpr uint32_t NOISE_LATTICE_MODULUS = 78737;
constexpr size_t RIPPLE_COUNT = 5;

// The weight of a further octave would be lost in rounding.
constexpr int MAX_OCTAVES = 64;

// Where a coordinate lies between two lattice planes, and how much each of them counts.
struct LatticeStep {
    int64_t cell;
    std::array<double, 2> weights;
};

LatticeStep find_lattice_step(double coordinate) {
    const int64_t cell = truncate_to_cell(coordinate);
    const double rest = coordinate - static_cast<double>(cell);
    // A rest outside -1 to 1, or NaN, means the cell could not follow the coordinate; the cell's
    // own plane then counts in full.
    const double f = std::abs(rest) < 1 ? rest : 0;
    const double weight = (3 - 2 * f) * f * f;
    return {cell, {1 - weight, weight}};
}

double noise_value(const Vector& point) {
    const LatticeStep x = find_lattice_step(point.x);
    const LatticeStep y = find_lattice_step(point.y);
    const LatticeStep z = find_lattice_step(point.z);
    double sum = 0;
    for (unsigned corner = 0; corner < 8; ++corner) {
        const unsigned a = corner >> 2;
        const unsigned b = corner >> 1 & 1;
        const unsigned c = corner & 1;
        sum += noise_lattice_value(x.cell + a, y.cell + b, z.cell + c) * x.weights[a] * y.weights[b] * z.weights[c];
    }
    return sum;
}

double sum_octaves(Vector point, int octaves) {
    double sum = 0;
    double total = 0;
    double amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        // The shift is doubled along with the point, so the octaves sample x+100000, 2x+300000,
        // 4x+700000 and so on.
        point += splat(NOISE_OFFSET);
        sum += noise_value(point) * amplitude;
        total += amplitude;
        point = 2 * point;
        amplitude /= 2;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the range from 0 to 1. With no
    // octaves this would be 0/0.
    return sum / total;
}

std::array<Vector, RIPPLE_COUNT> init_ripples() {
    std::array<Vector, RIPPLE_COUNT> centers{};
    for (size_t i = 0; i < RIPPLE_COUNT; ++i) centers[i] = noise_vector({10 * static_cast<double>(i), 0, 0}, 1);
    return centers;
}

}  // namespace

double noise_lattice_value(int64_t ix, int64_t iy, int64_t iz) {
    // Ten bits per axis make the pattern repeat, and cell -1 shares the value of 1023.
    const auto key = static_cast<uint32_t>((ix & 1023) << 20 | (iy & 1023) << 10 | (iz & 1023));
    uint32_t hash = 0;
    for (const uint32_t multiplier : NOISE_LATTICE_MULTIPLIERS) {
        hash = (hash + key) * multiplier % NOISE_LATTICE_MODULUS;
    }
    return hash / (NOISE_LATTICE_MODULUS - 1.0);
}

int octave_count(double number) { return truncate_clamped(number, 1, MAX_OCTAVES); }

double noise_octaves(const Vector& point, int octaves) {
    const double value = sum_octaves(point, octaves);
    if (value < 0 || value > 1) warn(stdout, "s: <%g, %g, %g>, N: %g\n", point.x, point.y, point.z, value);
    return value;
}

Vector noise_vector(const Vector& point, int octaves) {
    const auto [x, y, z] = point;
    return {sum_octaves({x, y, z}, octaves), sum_octaves({y, z, x}, octaves), sum_octaves({z, x, y}, octaves)};
}

Vector apply_ripples(const Vector& point, Vector normal, double frequency, double phase, double bump_scale) {
    constexpr double AT_CENTER_SQUARED = 1e-6;
    static const std::array<Vector, RIPPLE_COUNT> ripple_centers = init_ripples();
    for (const Vector& center : ripple_centers) {
        const Vector outwards = point - center;
        // Within 0.001 of a centre there is no usable direction, and a radius of 1 avoids dividing
        // by almost nothing.
        const double radius = length_squared(outwards) < AT_CENTER_SQUARED ? 1 : length(outwards);
        normal += outwards * (bump_scale * std::cos(radius * frequency + phase) / (RIPPLE_COUNT * radius));
    }
    return normalized(normal);
}

Vector add_random_offset(Vector point, const Vector& reach) {
    for (int axis = 0; axis < 3; ++axis) point[axis] += (2 * get_random_uniform() - 1) * reach[axis];
    return point;
}

double compute_sawtooth(double x) {
    // For -0.25 this gives 0.75, hence 0.5. A negative whole number gives a fraction of 1, which
    // the next line still turns into 0.
    const double fraction = x >= 0 ? x - std::floor(x) : x + 1 + std::floor(-x);
    return fraction < 0.5 ? 2 * fraction : 2 * (1 - fraction);
}

}  // namespace vistrel
