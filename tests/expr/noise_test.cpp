/*
 * Checks value noise against a reference built here from its lattice values: blended_lattice
 * blends the corners of one cell, octave_sum adds weighted octaves of that, and noise_octaves and
 * noise_vector must match. Other tests cover the repeat length, extreme input and the noise nodes
 * of a scene, which evaluate runs at one fixed point. Sawtooth, brownian and ripples are tested at
 * the end, without the reference.
 */
#include "expr/noise.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "expr/eval.h"
#include "support/vectors.h"

namespace vistrel {
namespace {

using testing::AllOf;
using testing::Each;
using testing::Ge;
using testing::Le;

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double HASH_TOP = 78736;

// Value noise as it is defined, from the lattice values alone: each coordinate is cut toward zero, and the eight
// corners around the point are blended by 3f^2 - 2f^3.
double blended_lattice(const Vector& point) {
    double sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
        double weight = 1;
        std::array<int64_t, 3> cell{};
        for (int axis = 0; axis < 3; ++axis) {
            // The bits of the corner select the steps, x highest: corner 5, binary 101, steps in x
            // and z but not in y.
            const int step = corner >> (2 - axis) & 1;
            const double whole = std::trunc(point[axis]);
            // For -1.25 the whole part is -1 and f is -0.25. The shift in octave_sum makes the
            // coordinates of POINTS positive, where cutting toward zero is the same as rounding
            // down.
            const double f = point[axis] - whole;
            const double w = (3 - 2 * f) * f * f;
            cell[static_cast<size_t>(axis)] = static_cast<int64_t>(whole) + step;
            weight *= step == 1 ? w : 1 - w;
        }
        sum += noise_lattice_value(cell[0], cell[1], cell[2]) * weight;
    }
    return sum;
}

// Octave k samples 2^k p, moved by (2^(k+1) - 1) * 100000 along each axis, with the weight 2^-k.
double octave_sum(const Vector& point, int octaves) {
    double sum = 0;
    double total = 0;
    for (int k = 0; k < octaves; ++k) {
        const double weight = std::ldexp(1, -k);
        sum += weight * blended_lattice(std::ldexp(1, k) * point + splat((std::ldexp(1, k + 1) - 1) * 100000));
        total += weight;
    }
    return sum / total;
}

// With binary fractions, so that every octave's point is exact.
const Vector POINTS[] = {{0, 0, 0}, {0.375, -1.25, 2.625}, {-7.5, 3.125, -0.0625}, {100.75, 0.5, -999.25}};

TEST(Noise, HashesTheLatticeAsQuoted) {
    EXPECT_EQ(noise_lattice_value(0, 0, 0), 0);
    EXPECT_EQ(noise_lattice_value(0, 0, 1), 43146 / HASH_TOP);
    EXPECT_EQ(noise_lattice_value(-1, 2, -3), noise_lattice_value(1023, 1026, 1021)) << "ten bits of each";
    // Octave 0 is already moved by 100000, so the origin reads the lattice at (100000, 100000,
    // 100000) and not at zero.
    EXPECT_EQ(noise_octaves({0, 0, 0}, 1), 48068 / HASH_TOP);
    EXPECT_NEAR(noise_octaves({0, 0, 0}, 1), 0.6105, 1e-4);
    EXPECT_EQ(noise_octaves({3, -7, 12}, 1), noise_lattice_value(100003, 99993, 100012));
}

TEST(Noise, SumsOctavesAsDefined) {
    for (const Vector& point : POINTS) {
        // Fourteen is the last count whose cells fit in a signed 32-bit integer: octave 13 is
        // moved by 16383 * 100000, about 1.64e9, and octave 14 would be moved by about 3.28e9.
        for (const int octaves : {1, 2, 5, 14}) {
            EXPECT_DOUBLE_EQ(noise_octaves(point, octaves), octave_sum(point, octaves)) << point << ' ' << octaves;
        }
        EXPECT_THAT(noise_vector(point, 3), IsNear({octave_sum(point, 3), octave_sum({point.y, point.z, point.x}, 3),
                                                    octave_sum({point.z, point.x, point.y}, 3)},
                                                   1e-15));
    }
    // Halfway between lattice points, all eight corners count the same.
    double corners = 0;
    for (int i = 0; i < 8; ++i)
        corners += noise_lattice_value(100000 + (i >> 2), 100000 + (i >> 1 & 1), 100000 + (i & 1));
    EXPECT_DOUBLE_EQ(noise_octaves(splat(0.5), 1), corners / 8);
}

// The hash uses ten bits of each index. Octave k scales the offset by 2^k, so it stays a multiple
// of 1024 and every octave reads the same lattice values.
TEST(Noise, RepeatsEvery1024UnitsAtAnyNumberOfOctaves) {
    for (const Vector& point : POINTS) {
        for (const int octaves : {1, 3, 20}) {
            EXPECT_EQ(noise_octaves(point + Vector{1024, -2048, 0}, octaves), noise_octaves(point, octaves));
        }
    }
}

// Octaves whose cells no longer fit in 32 bits, and points that have no cell at all.
TEST(Noise, StaysWithinItsRangeForAnyInput) {
    testing::internal::CaptureStdout();
    for (const Vector& point : POINTS) {
        EXPECT_DOUBLE_EQ(noise_octaves(point, 20), octave_sum(point, 20));
        EXPECT_DOUBLE_EQ(noise_octaves(point + Vector{3e9, 0, 0}, 1), octave_sum(point + Vector{3e9, 0, 0}, 1));
    }
    const Vector wild[] = {{1e300, -1e300, 0}, {INFINITE, 0.5, -INFINITE}, {NOT_A_NUMBER, 1, 2}, splat(NOT_A_NUMBER)};
    for (const Vector& point : wild) {
        for (const int octaves : {1, 15, 64}) {
            // Only the range is required for such points; a result that is not a number would fail
            // both bounds.
            EXPECT_THAT(noise_octaves(point, octaves), AllOf(Ge(0), Le(1))) << point;
            const Vector v = noise_vector(point, octaves);
            EXPECT_THAT((std::array{v.x, v.y, v.z}), Each(AllOf(Ge(0), Le(1)))) << point;
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

Value evaluate(const Expr& expression) {
    const EvalContext context{.P = {0.375, -1.25, 2.625}};
    return eval_node(&context, *expression);
}

TEST(Noise, TakesAnyNumberOfOctavesFromAScene) {
    const auto noise = [](double octaves) {
        return std::get<double>(evaluate(make_node(TOK_NOISE, make_node(TOK_P), make_value_node(octaves))));
    };
    const double one = std::get<double>(evaluate(make_node(TOK_NOISE, make_node(TOK_P))));
    EXPECT_EQ(one, octave_sum({0.375, -1.25, 2.625}, 1));
    // Counts below one, and one that is not a number, act as a single octave, while 3.9 below is
    // cut to 3.
    for (const double fewer : {0.0, 0.99, -3.0, NOT_A_NUMBER, -INFINITE}) EXPECT_EQ(noise(fewer), one) << fewer;
    EXPECT_EQ(noise(3.9), octave_sum({0.375, -1.25, 2.625}, 3));
    // Such a count has to be limited, as adding up that many octaves one by one would never end.
    EXPECT_THAT(noise(1e300), AllOf(Ge(0), Le(1)));
    EXPECT_EQ(std::get<Vector>(evaluate(make_node(TOK_DNOISE, make_node(TOK_P), make_value_node(2.5)))),
              noise_vector({0.375, -1.25, 2.625}, 2));
}

TEST(Sawtooth, RisesToOneAtHalvesAndFallsToZeroAtWholeNumbers) {
    // The wave is twice the distance to the nearest whole number: -2.125 is 0.125 away from -2 and
    // gives 0.25.
    const std::pair<double, double> cases[] = {{0, 0},   {0.25, 0.5},  {0.5, 1}, {0.75, 0.5}, {1, 0},
                                               {2.5, 1}, {-0.25, 0.5}, {-1, 0},  {-0.5, 1},   {-2.125, 0.25}};
    for (const auto& [x, wave] : cases) EXPECT_DOUBLE_EQ(compute_sawtooth(x), wave) << x;
}

TEST(Brownian, MovesThePointByNoMoreThanItsReach) {
    const Expr near = make_node(TOK_BROWNIAN, make_node(TOK_P));
    const Expr along_x = make_node(TOK_BROWNIAN, make_node(TOK_P), make_vector_value_node({2, 0, 0}));
    const Vector p{0.375, -1.25, 2.625};
    double farthest = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector moved = std::get<Vector>(evaluate(near)) - p;
        farthest = std::max({farthest, std::abs(moved.x), std::abs(moved.y), std::abs(moved.z)});
        const Vector sideways = std::get<Vector>(evaluate(along_x)) - p;
        EXPECT_LE(std::abs(sideways.x), 2);
        EXPECT_EQ(sideways.y, 0);
        EXPECT_EQ(sideways.z, 0);
    }
    // Subtracting p again leaves rounding errors, hence the 1e-15. The lower bound shows that the
    // moves use nearly the whole reach of 0.1, not just a part.
    EXPECT_LE(farthest, 0.1 + 1e-15);
    EXPECT_GT(farthest, 0.09);
}

TEST(Ripples, TiltTheNormalAndKeepItsLength) {
    const Vector point{0.3, 0.2, -0.4};
    // The normal goes in with length 3 and comes out with length 1, even where the last argument
    // is 0 and the direction is kept.
    EXPECT_THAT(apply_ripples(point, {0, 3, 0}, 10, 0, 0), IsNear({0, 1, 0}));
    const Vector rippled = apply_ripples(point, {0, 3, 0}, 10, 0, 2);
    EXPECT_NEAR(length(rippled), 1, 1e-12);
    EXPECT_GT(length(rippled - Vector{0, 1, 0}), 1e-3);
}

}  // namespace
}  // namespace vistrel
