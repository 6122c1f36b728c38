/*
 * Tests height fields, sampled from an expression or read from a Targa file. For expressions, the
 * reference is a list of two triangles per grid cell, built from the same samples and tried one by
 * one; the object's crossings must agree with it in distance and, in the random test, in normal.
 * File tests write small images byte by byte. Faults that end the program run in child processes.
 */
#include <unistd.h>

#include <fstream>

#include "expr/eval.h"
#include "objects/height_samples.h"
#include "objects/shapes.h"
#include "support/triangles.h"

namespace vistrel {
namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;

Expr number(double value) { return make_value_node(value); }

// Rough at the scale of a few cells, and from 0 to 1 high.
Expr hills() { return make_node(TOK_NOISE, make_node(TOK_TIMES, make_node(TOK_P), number(5)), number(2)); }

struct Field {
    int x_size, z_size;
    HeightRange range;
    Expr height;

    // Column 0 lies at x0 and the last column at x1, also where the range runs backwards; of 19
    // columns from -1 to 1, column 9 is at x = 0. Both sizes must be at least 2, or the division
    // is by zero.
    Vector sample(double column, double row) const {
        const EvalContext context{.P = {std::lerp(range.x0, range.x1, column / (x_size - 1)), 0,
                                        std::lerp(range.z0, range.z1, row / (z_size - 1))}};
        return {context.P.x, static_cast<float>(*eval_scalar(&context, *height)), context.P.z};
    }

    std::vector<Triangle> triangles() const {
        std::vector<Triangle> all;
        // Each cell is split along the diagonal from (x + 1, z) to (x, z + 1). The object has to
        // use the same one, since on uneven ground the other diagonal makes a different surface.
        for (int z = 0; z < z_size - 1; ++z) {
            for (int x = 0; x < x_size - 1; ++x) {
                all.push_back({sample(x, z), sample(x + 1, z), sample(x, z + 1)});
                all.push_back({sample(x + 1, z), sample(x + 1, z + 1), sample(x, z + 1)});
            }
        }
        return all;
    }

    Object object() const {
        Object made;
        make_height_fn(made, x_size, z_size, range, *height);
        return made;
    }
};

// Two of the grids run backwards, one in x and one in both directions. The 2 by 2 grid is a single
// cell, and the last is level, with no extent in height.
std::vector<Field> fields() {
    return {{19, 11, {-1, 1, -1, 1}, hills()},
            {9, 17, {1, -1, -1, 1}, hills()},
            {10, 18, {0.9, -0.7, 1.1, -0.3}, hills()},
            {2, 2, {-1, 1, -1, 1}, hills()},
            {12, 12, {-1, 1, -1, 1}, number(0.3)}};
}

TEST(HeightField, WalkFindsWhatTestingEveryTriangleFinds) {
    Dice dice;
    for (const Field& field : fields()) {
        const std::vector<Triangle> triangles = field.triangles();
        const Object alone = field.object();
        Object in_csg = field.object();
        // A field with a parent reports all its crossings, as a solid built from it needs them;
        // one on its own reports just the nearest.
        in_csg.parent = &alone;
        for (int i = 0; i < 1500; ++i) {
            const Ray ray = dice.ray_from(dice.between(0.2, 3), 1);
            const double tmin = dice.between(0, 1);
            const double tmax = dice.between(1, 6);
            std::vector<Crossing> expected = crossings_of(triangles, ray, tmin, tmax);
            // The field's normals point up whichever side the ray comes from, so expected ones
            // that point down are turned round.
            for (Crossing& crossing : expected) crossing.normal = crossing.normal * std::copysign(1, crossing.normal.y);
            ASSERT_THAT(crossings_of(in_csg, ray, tmin, tmax), AreCrossings(expected));
            if (expected.size() > 1) expected.resize(1);
            ASSERT_THAT(crossings_of(alone, ray, tmin, tmax), AreCrossings(expected));
        }
    }
}

TEST(HeightField, NoRaySlipsThroughAnEdgeOrACorner) {
    for (const Field& field : fields()) {
        const Object object = field.object();
        const Vector x = field.sample(1, 0) - field.sample(0, 0);
        const Vector z = field.sample(0, 1) - field.sample(0, 0);
        // Multiplying by this drops the height from a step, so the tilts below follow the grid
        // lines and both diagonals. At a tilt of 1e-17 a ray needs a distance of about 1e16 to
        // cross a cell 0.1 wide, yet a test for zero does not catch it.
        const Vector level{1, 0, 1};
        const Vector down{0, -1, 0};
        // Steeper than any slope, so that each crosses the surface once.
        const Vector directions[] = {down,
                                     -down,
                                     down + 1e-17 * level,
                                     down - 1e-17 * level,
                                     down + 0.02 * level * x,
                                     down - 0.02 * level * z,
                                     down + 0.02 * level * (x - z),
                                     down + 0.02 * level * (x + z)};
        for (const Vector& target : corners_and_edges_of(field.triangles())) {
            for (const Vector& direction : directions) {
                ASSERT_TRUE(is_hit_at(object, target, direction)) << target << " along " << direction;
            }
        }
    }
}

TEST(HeightField, LowRaysAlongGridLinesAndDiagonalsHitLikeThoseBesideThem) {
    Dice dice;
    const Field field{17, 17, {-1, 1, -1, 1}, hills()};
    const Object object = field.object();
    const std::vector<Triangle> triangles = field.triangles();
    for (const Vector& heading : {Vector{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 1}, {-1, 0, 1}}) {
        // The rounds visit each sample once per heading: i = 20 is column 3, row 1, with a fall of
        // 0.5.
        for (int i = 0; i < 17 * 17; ++i) {
            const Vector over_sample =
                field.sample(i % 17, std::floor(i / 17.0)) + Vector{0, dice.between(0.01, 0.2), 0};
            const Vector direction = normalized(heading + Vector{0, -0.25 * (i % 3), 0});
            const Vector origin = over_sample - 3 * direction;
            // The reference ray is moved a little towards the middle, off the edges and the rim,
            // where rounding would decide its result. The second term does this where a coordinate
            // is 0, as in column 8.
            const Vector inwards = -1e-12 * over_sample + Vector{1e-14, 0, 3e-14};
            const auto expected = crossings_of(triangles, {origin + inwards, direction});
            const auto found = crossings_of(object, {origin, direction});
            ASSERT_EQ(found.empty(), expected.empty()) << origin << " along " << direction;
            if (found.empty()) continue;
            ASSERT_NEAR(found[0].t, expected[0].t, 1e-7);
        }
    }
}

TEST(HeightField, AClippedFieldReportsWhatLiesBehindItsNearestHit) {
    // Heights of 1, 0 and 1 at x = -1, 0 and 1 form the valley. At height 0.5 the ray meets its
    // sides at x = -0.5 and 0.5, which are 1.5 and 2.5 from its start.
    Object valley = Field{3, 2, {-1, 1, -1, 1}, make_function1_node(TOK_FABS, make_node(TOK_X))}.object();
    // Having a clip is enough to make the field report both crossings. If it stopped at the
    // nearest and the clip took that away, the one behind would be lost.
    valley.clips = new_object();
    EXPECT_THAT(crossings_of(valley, {{-2, 0.5, 0}, {1, 0, 0}}),
                AreCrossings({{1.5, normalized({1, 1, 0})}, {2.5, normalized({-1, 1, 0})}}));
}

// The columns are at x = -1, 0 and 1. Height 0 replaces 1 / 0, the root of -1, 1e300, which a
// float cannot hold, and P, which is a vector.
TEST(HeightFn, WhatIsNoFiniteNumberIsHeightZero) {
    const Expr x = make_node(TOK_X);
    const auto row_of = [](const Expr& height) {
        const HeightSamples samples = sample_heights(3, 2, {-1, 1, 0, 1}, *height);
        return std::vector{samples.at(0, 1), samples.at(1, 1), samples.at(2, 1)};
    };
    EXPECT_THAT(row_of(make_node(TOK_DIVIDE, number(1), x)), ElementsAre(-1, 0, 1));
    EXPECT_THAT(row_of(make_function1_node(TOK_SQRT, x)), ElementsAre(0, 0, 1));
    EXPECT_THAT(row_of(number(1e300)), ElementsAre(0, 0, 0));
    EXPECT_THAT(row_of(make_node(TOK_P)), ElementsAre(0, 0, 0));
}

TEST(HeightFn, RefusesGridsThatCannotBeSampled) {
    // Dots in the messages match brackets, which a regular expression would take as its own signs.
    // 2000 by 2000 is only four million points, fewer than the 16777216 allowed for a constant, so
    // the limit depends on the expression.
    const struct {
        Field field;
        int status;
        const char* message;
    } cases[] = {
        {{1, 5, {}, number(0)}, 1, "Grid size: .1,5. is too small, must be larger than 2\n"},
        {{3, 3, {0, 0, 0, 1}, number(0)}, 255, "Degenerate height field - bound.s. are equal"},
        {{3, 3, {0, 1, NAN, 1}, number(0)}, 255, "bounds must be a finite distance apart"},
        {{32767, 32767, {}, number(0)}, 255, "too large, this expression may be sampled at 16777216 points"},
        {{2000, 2000, {}, make_node(TOK_NOISE, make_node(TOK_P), number(60))}, 255, "too large"},
    };
    for (const auto& c : cases) EXPECT_EXIT(c.field.object(), ExitedWithCode(c.status), c.message);
}

// The defaults describe a plain 2 by 2 image that lacks only its pixel bytes. Cases must name the
// fields they change in the order declared here, as designated initializers require.
struct HeightFile {
    int type = 2, pixel_bits = 16, width = 2, height = 2;
    int id_length = 0, map_length = 0, map_entry_bits = 0, descriptor = 0;
    std::vector<int> rest = {};
    size_t header_size = 18;
};

class HeightFileTest : public testing::Test {
protected:
    void TearDown() override { std::remove(name.c_str()); }

    const std::string& write(const HeightFile& f) const {
        // Two-byte fields go low byte first, and the cast below keeps eight bits of each entry, so
        // a length of 257 is stored as 1, 1. The second byte stays 0 even when there is a color
        // map, so the reader has to go by the map's length.
        std::vector<int> bytes{f.id_length,
                               0,
                               f.type,
                               0,
                               0,
                               f.map_length,
                               f.map_length >> 8,
                               f.map_entry_bits,
                               0,
                               0,
                               0,
                               0,
                               f.width,
                               f.width >> 8,
                               f.height,
                               f.height >> 8,
                               f.pixel_bits,
                               f.descriptor};
        bytes.resize(f.header_size);
        bytes.insert(bytes.end(), f.rest.begin(), f.rest.end());
        std::ofstream file(name, std::ios::binary);
        for (const int byte : bytes) file.put(static_cast<char>(byte));
        return name;
    }

    // The process id keeps tests that run side by side off each other's file.
    const std::string name = testing::TempDir() + "heights" + std::to_string(getpid()) + ".tga";
};

// A height is the high byte plus 1/256 of the low byte, less 128: the bytes 128, 144 give 144.5 -
// 128 = 16.5. With 24 bits the first byte, 7, is ignored. The descriptor changes nothing, and the
// three 9s, identification and color map, are skipped.
TEST_F(HeightFileTest, EveryFormatGivesTheSameHeights) {
    const HeightFile files[] = {
        {.rest = {0, 128, 128, 144, 0, 0, 255, 255}},
        {.descriptor = 0x20, .rest = {0, 128, 128, 144, 0, 0, 255, 255}},
        {.pixel_bits = 24, .rest = {7, 0, 128, 7, 128, 144, 7, 0, 0, 7, 255, 255}},
        {.id_length = 1, .map_length = 1, .map_entry_bits = 16, .rest = {9, 9, 9, 0, 128, 128, 144, 0, 0, 255, 255}},
    };
    for (const HeightFile& file : files) {
        EXPECT_THAT(read_heights(write(file)).data, ElementsAre(0, 16.5, -128, 127.99609375));
    }
}

// Columns are 1/3 apart and rows 1/2, so the last samples lie at x = 2/3 and z = 1/2, and a ray at
// x = 0.7 misses. The box still reaches 1 in both directions.
TEST_F(HeightFileTest, TheSamplesStopACellShortOfTheUnitSquare) {
    Object field;
    make_height_field(field, write({.width = 3, .rest = {0, 128, 0, 129, 0, 130, 0, 131, 0, 132, 0, 133}}));
    EXPECT_TRUE(is_hit_at(field, {2.0 / 3, 2, 0}, {0, -1, 0}));
    EXPECT_TRUE(is_hit_at(field, {0, 3, 0.5}, {0, -1, 0}));
    EXPECT_THAT(crossings_of(field, {{0.7, 9, 0.25}, {0, -1, 0}}), testing::IsEmpty());
    EXPECT_THAT(field.box.far_corner(), IsNear({1, 5, 1}, 1e-5));
}

TEST_F(HeightFileTest, FaultsAreFatal) {
    // Eleven bytes are one short of four 24-bit pixels, so that case fails at the last pixel, 1,
    // 1. The image of 65535 by 65535 has no pixel bytes at all and fails at the first.
    const struct {
        HeightFile file;
        const char* message;
    } cases[] = {
        {{.header_size = 17}, "^Couldn't read header from Targa file: .*tga\n$"},
        {{.type = 10}, "^ERROR: Unsupported Targa type: 10\n$"},
        {{.pixel_bits = 32}, "^ERROR: Unsupported Targa type: 2\n$"},
        {{.type = 1, .pixel_bits = 8},
         "^8 bits/pixel not supported in height field\nThe format must be 16 or 24 bit\n$"},
        {{.map_length = 257}, "^Bad image in height field\nCan't handle color maps of length 257\n$"},
        {{.map_length = 1, .map_entry_bits = 32}, "\nColor maps entries must be 16 or 24 bits, not: 32\n$"},
        {{.height = 1}, "at least 2 by 2 pixels, not: 2 by 1\n$"},
        {{.id_length = 1}, "^ERROR: reading identification field of "},
        {{.map_length = 1, .map_entry_bits = 24}, "^ERROR: Premature EOF in image file color map\n$"},
        {{.pixel_bits = 24, .rest = std::vector(11, 0)}, "^Premature EOF in height file at .1, 1.\n$"},
        {{.pixel_bits = 24, .width = 65535, .height = 65535}, "^Premature EOF in height file at .0, 0.\n$"},
    };
    for (const auto& c : cases) EXPECT_EXIT(read_heights(write(c.file)), ExitedWithCode(1), c.message);
    EXPECT_EXIT(read_heights("absent.tga"), ExitedWithCode(1), "^Cannot open heightfield file \"absent.tga\".$");

    // EXPECT_EXIT matches stderr alone, so the child sends its stdout there too. The flush comes
    // first, or text already waiting in the buffer would end up in stderr as well. Seven bytes are
    // one short of four 16-bit pixels.
    const auto read_showing_stdout = [&] {
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        read_heights(write({.rest = std::vector(7, 0)}));
    };
    EXPECT_EXIT(read_showing_stdout(), ExitedWithCode(1), "Premature EOF in Height file .*tga\n$");
}

}  // namespace
}  // namespace vistrel
