/*
 * Samples textures at chosen points through eval_texture and checks what comes back. The geometric
 * patterns are built from marker textures, so the ambient value tells which part the pattern
 * picked. The special and noise textures are built from a SurfaceSpec of expressions, and their
 * tests compare colours, transmission and normals instead. eval_texture takes the surface point by
 * non-const reference and writes a changed normal back into it, so those tests read the normal
 * from the point after the call.
 */
#include <cmath>
#include <limits>
#include <numbers>

#include "core/numbers.h"
#include "expr/noise.h"
#include "support/fatal.h"
#include "support/vectors.h"
#include "trace/textures.h"

namespace vistrel {
namespace {

using std::numbers::sqrt3;

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// A texture that only tells which one it is, in its ambient coefficient.
Surface eval_marker(const Texture& texture, SurfacePoint& /*at*/) {
    Surface surface{};
    surface.ambient = data_of<double>(texture);
    return surface;
}

// The number is stored as a double because eval_marker reads it back as one; the two types must
// change together.
TexturePtr marker(double number) {
    return std::make_shared<Texture>(Texture{.eval = eval_marker, .data = std::make_shared<double>(number)});
}

Expr number(double value) { return make_value_node(value); }
// Used as a colour, this yields the position that the expressions see, so a transformed point can
// be read straight from ambient_color.
Expr point_variables() { return make_vector_node(make_node(TOK_X), make_node(TOK_Y), make_node(TOK_Z)); }

SurfaceSpec special_spec(Expr color, Expr normal) {
    SurfaceSpec spec;
    spec.color = std::move(color);
    spec.normal = std::move(normal);
    return spec;
}

// World and local start out equal, as if no transform had been applied yet. The normal need not
// have unit length: some tests pass a longer one to see whether it gets normalised.
SurfacePoint point_at(const Vector& local, const Vector& normal = {0, 1, 0}) {
    return {.world = local, .local = local, .normal = normal, .incident = {}};
}

// Each call builds its own point, so nothing that eval_texture changes in it can reach the next
// sample.
int part_at(const Texture& texture, const Vector& point) {
    SurfacePoint at = point_at(point);
    return static_cast<int>(eval_texture(texture, at).ambient);
}

struct Cell {
    Vector point;
    int part;
};

TEST(Checker, AlternatesBetweenUnitCubes) {
    const Texture checker = make_checker_texture(marker(0), marker(1));
    // With the floor taken of each coordinate, an even sum shows the second texture and an odd sum
    // the first. (-0.5, 0.5, 0.5) gives -1 + 0 + 0, so part 0; cutting toward zero would give part
    // 1. The floors 65537 (odd) and -40002 (even) check that parity survives beyond 16 bits.
    const Cell cells[] = {
        {{0.5, 0.5, 0.5}, 1},
        {{1.5, 0.5, 0.5}, 0},
        {{-0.5, 0.5, 0.5}, 0},
        {{-0.5, -0.5, 0.5}, 1},
        {{1.0, 0.5, 0.5}, 0},  // a face belongs to the cube above it
        {{0.5, 0.5, -1e-9}, 0},
        {{65537.5, 0.5, 0.5}, 0},
        {{-40001.5, 0.5, 0.5}, 1},
        // Beyond any cell that has neighbours, and no number at all: both count as cell 0.
        {{1e300, 0.5, 0.5}, 1},
        {{-INFINITE, 0.5, 0.5}, 1},
        {{NOT_A_NUMBER, 0.5, 1.5}, 0},
    };
    for (const auto& [point, part] : cells) EXPECT_EQ(part_at(checker, point), part) << point;
}

// The three-colouring of the honeycomb, from the centre nearest to the point.
int nearest_hexagon_part(const Vector& point, double& margin) {
    const int column = static_cast<int>(std::round(point.x / 1.5));
    const int row = static_cast<int>(std::round(point.z / (sqrt3 / 2)));
    double nearest = INFINITE;
    int part = -1;
    margin = INFINITE;
    // No point is more than 1 from its nearest centre, which is less than a column step and under
    // two row steps, so this window holds that centre.
    for (int i = column - 2; i <= column + 2; ++i) {
        for (int j = row - 3; j <= row + 3; ++j) {
            // Centres exist only where i + j is even. That also makes 3 * i + j even, so the
            // halving below is exact.
            if ((i + j) % 2 != 0) continue;
            const double distance = std::hypot(point.x - 1.5 * i, point.z - sqrt3 / 2 * j);
            if (distance < nearest) {
                // The former nearest centre has just become the second nearest, so this must be
                // worked out before nearest is overwritten.
                margin = nearest - distance;
                nearest = distance;
                // A remainder takes the sign of its dividend, hence the added 3. For i = 0, j = -2
                // the half is -1, which becomes part 2, as the table below expects at (0, 0,
                // -sqrt3).
                part = (((3 * i + j) / 2) % 3 + 3) % 3;
            } else {
                margin = std::min(margin, distance - nearest);
            }
        }
    }
    return part;
}

TEST(Hexagon, ColoursTheHoneycombSoThatNeighboursDiffer) {
    const Texture hexagon = make_hexagon_texture(marker(0), marker(1), marker(2));
    // The last four points lie around (1, 0, 0), a corner where three hexagons meet.
    const Cell centres[] = {
        {{0, 0, 0}, 0},
        {{1.5, 0, sqrt3 / 2}, 2},
        {{0, 0, sqrt3}, 1},
        {{-1.5, 0, sqrt3 / 2}, 2},
        {{-1.5, 0, -sqrt3 / 2}, 1},
        {{3, 0, 0}, 0},
        {{0, 0, -sqrt3}, 2},
        {{0.9, 0, 0}, 0},
        {{1.1, 0, 0.1}, 2},
        {{0.9, 0, 0.4}, 2},
        {{0.9, 0, -0.4}, 1},
    };
    for (const auto& [point, part] : centres) {
        EXPECT_EQ(part_at(hexagon, point), part) << point;
        EXPECT_EQ(part_at(hexagon, point + Vector{0, 123.4, 0}), part) << "y does not matter";
    }

    Dice dice;
    for (int i = 0; i < 5000; ++i) {
        const Vector point = dice.within(20);
        double margin = 0;
        const int part = nearest_hexagon_part(point, margin);
        // Points almost on a border are skipped, since rounding may put them on either side.
        if (margin > 1e-4) {
            ASSERT_EQ(part_at(hexagon, point), part) << point;
        }
    }
    EXPECT_GE(part_at(hexagon, {NOT_A_NUMBER, 0, 1e300}), 0);
}

TEST(Radial, ShowsRingsInTheFirstShareOfEachSector) {
    // Four sectors of 90 degrees show the first texture in their first half, on rings 0.3 wide
    // with gaps of 0.2. (1, 0, 0.9) has radius 1.345, which is 0.345 into its period of 0.5 and so
    // in a gap.
    const Texture radial = make_radial_texture({4, 0.5, 0.3, 0.2}, marker(0), marker(1));
    const Cell cells[] = {
        {{1, 0, 0.2}, 0},     // an eighth of the way through the first sector, on a ring
        {{1, 0, 0.9}, 1},     // in the first half, but in a gap between rings
        {{0.2, 0, 1}, 1},     // in the second half
        {{-1, 0, 0.2}, 1},    // the same, in the second sector
        {{-1, 0, -0.2}, 0},   // an eighth into the third
        {{0.2, 0, -1}, 0},    // and into the fourth
        {{-1, 0, 0}, 0},      // the start of the third
        {{0, 5, 0}, 0},       // the axis is the start of the first
        {{0.7, 3, 0.05}, 0},  // y does not matter
    };
    for (const auto& [point, part] : cells) EXPECT_EQ(part_at(radial, point), part) << point;

    // A zero switches off one part of the pattern: no ring width leaves whole sectors, no share
    // leaves only the second texture, and no sectors leave rings all the way round.
    EXPECT_EQ(part_at(make_radial_texture({4, 0.5, 0, 0.2}, marker(0), marker(1)), {1, 0, 0.9}), 0) << "no rings";
    EXPECT_EQ(part_at(make_radial_texture({4, 0, 0.3, 0.2}, marker(0), marker(1)), {1, 0, 0.2}), 1) << "no share";
    EXPECT_EQ(part_at(make_radial_texture({0, 0.5, 0.3, 0.2}, marker(0), marker(1)), {0.2, 0, 1}), 0) << "rings";
}

TEST(PatternTexture, CarriesThePointThroughItsTransformsBeforeItsPartsDo) {
    Texture checker = make_checker_texture(marker(0), marker(1));
    transform_texture(checker, make_scale_transform(splat(0.5)));
    // Undoing the scale turns the point into (1.5, 0.5, 0.5), part 0. Without the transform it
    // would be in the first cube, part 1.
    EXPECT_EQ(part_at(checker, {0.75, 0.25, 0.25}), 0);

    // The pattern moves along x, then turns about z, so that its origin ends up at (0, 1, 0).
    Texture special = make_special_texture(special_spec(point_variables(), nullptr));
    transform_texture(special, make_translate_transform({1, 0, 0}));
    transform_texture(special, make_rotate_transform({0, 0, PI / 2}));
    SurfacePoint at = point_at({0, 1, 0});
    EXPECT_THAT(eval_texture(special, at).ambient_color, IsNear({0, 0, 0}));
    // The transforms are undone last first: turning back gives (3, 0, 0), moving back gives (2, 0,
    // 0). In the opposite order the result would be (3, 1, 0).
    at = point_at({0, 3, 0});
    EXPECT_THAT(eval_texture(special, at).ambient_color, IsNear({2, 0, 0}));
}

TEST(SpecialTexture, WorksOutItsItemsAndItsNormalAtEachPoint) {
    const Texture special = make_special_texture(special_spec(point_variables(), make_node(TOK_N)));
    SurfacePoint at = point_at({0.25, -2, 7}, {0, 3, 4});
    const Surface surface = eval_texture(special, at);
    EXPECT_THAT(surface.ambient_color, IsNear({0.25, -2, 7}));
    EXPECT_THAT(surface.diffuse_color, IsNear({0.25, -2, 7}));
    EXPECT_THAT(at.normal, IsNear({0, 0.6, 0.8}));

    // A plain number is no normal vector, so evaluation must stop. The message shows the normal as
    // it was passed in, not normalised.
    const Texture flat = make_special_texture(special_spec(nullptr, number(3)));
    SurfacePoint on_flat = point_at({0.5, 1, -2}, {0, 2, 0});
    EXPECT_FATAL(eval_texture(flat, on_flat),
                 "^Bad normal vector in eval_surface\nFunction was: [^\n]*3\n"
                 "Position was <0.5, 1, -2>, Normal <0, 2, 0>\n$");
}

// Marble along x: the position goes straight into the map, which covers keys from 0 to 1.
SurfaceSpec ramp(ColorMap map) {
    // The base colour is not a grey, so a key that misses the black to white map is easy to tell
    // from one that hits.
    SurfaceSpec spec = special_spec(make_vector_value_node({0.2, 0.4, 0.6}), nullptr);
    spec.position_fn = number(1);
    spec.color_map = std::move(map);
    return spec;
}

Surface noise_surface_at(const Texture& texture, double x) {
    SurfacePoint at = point_at({x, 0, 0});
    return eval_texture(texture, at);
}

TEST(NoiseTexture, LooksTheKeyUpInItsColourMap) {
    const ColorMapEntry black_to_white{0, 1, splat(0), splat(1), 0, 0};
    const Texture straight = make_noise_texture(ramp({black_to_white}));
    EXPECT_THAT(noise_surface_at(straight, 0.25).ambient_color, IsNear(splat(0.25)));
    EXPECT_THAT(noise_surface_at(straight, 0.25).reflect_color, IsNear(splat(0.25)));
    EXPECT_THAT(noise_surface_at(straight, 1.5).diffuse_color, IsNear({0.2, 0.4, 0.6})) << "no entry: the base colour";

    // The first entry has no width, so interpolating across it would divide by zero; its first
    // colour is expected. It also comes before an entry that covers 0.5 too, so the earlier match
    // must win.
    const Texture exact = make_noise_texture(ramp({{0.5, 0.5, {1, 0, 0}, {0, 0, 1}, 0, 0}, black_to_white}));
    EXPECT_THAT(noise_surface_at(exact, 0.5).ambient_color, IsNear({1, 0, 0}));
    EXPECT_THAT(noise_surface_at(exact, 0.75).ambient_color, IsNear(splat(0.75)));

    SurfaceSpec cosine = ramp({black_to_white});
    cosine.lookup_fn = number(2);
    const Texture waved = make_noise_texture(std::move(cosine));
    // The cosine is brought from -1..1 into the map's 0..1, so x = 0 and x = PI reach its two
    // ends.
    EXPECT_THAT(noise_surface_at(waved, 0).ambient_color, IsNear(splat(1)));
    EXPECT_THAT(noise_surface_at(waved, PI).ambient_color, IsNear(splat(0)));

    SurfaceSpec sawtooth = ramp({black_to_white});
    sawtooth.lookup_fn = number(1);
    sawtooth.position_scale = number(0.5);
    EXPECT_THAT(noise_surface_at(make_noise_texture(std::move(sawtooth)), 0.25).ambient_color, IsNear(splat(0.625)));
}

TEST(NoiseTexture, StartsEveryPointFromTheTransmissionThatTheSceneGave) {
    SurfaceSpec spec = ramp({{0, 1, splat(0), splat(1), 0.5, 1}});
    spec.transmission = {make_vector_value_node({1, 0, 0}), number(0.3)};
    const Texture texture = make_noise_texture(std::move(spec));

    // The second pass shows that evaluating leaves nothing behind in the texture: 0.75 from a
    // matched point must not replace the scene's 0.3 at the next unmatched one.
    for (int pass = 0; pass < 2; ++pass) {
        const Surface matched = noise_surface_at(texture, 0.5);
        EXPECT_DOUBLE_EQ(matched.transmission, 0.75);
        EXPECT_THAT(matched.transmit_color, IsNear({1, 0, 0}));
        const Surface unmatched = noise_surface_at(texture, 2);
        EXPECT_DOUBLE_EQ(unmatched.transmission, 0.3);
        EXPECT_THAT(unmatched.transmit_color, IsNear({0.2, 0.4, 0.6}));
    }
}

TEST(NoiseTexture, BendsTheNormalOnlyWhenAskedTo) {
    const auto normal_after = [](double modifier, double bump_scale) {
        SurfaceSpec spec = ramp({});
        spec.normal = number(modifier);
        spec.bump_scale = number(bump_scale);
        SurfacePoint at = point_at({0.3, 0.1, 0.7}, {0, 3, 0});
        eval_texture(make_noise_texture(std::move(spec)), at);
        return at.normal;
    };
    // Modifier 0 leaves even the length of the normal alone, while modifier 1 normalises it
    // although a bump scale of 0 bends nothing.
    EXPECT_THAT(normal_after(0, 1), IsNear({0, 3, 0}));
    EXPECT_THAT(normal_after(1, 0), IsNear({0, 1, 0}));
    EXPECT_THAT(normal_after(1, 0.9), IsNear({0, 1, 0})) << "the bump scale loses its fraction";
    for (const double modifier : {1, 2, 3}) {
        const Vector bent = normal_after(modifier, 2);
        EXPECT_NEAR(length(bent), 1, 1e-12);
        EXPECT_GT(length(bent - Vector{0, 1, 0}), 1e-3) << modifier;
    }
}

// Each loses its fraction, and none is held to 16 bits.
TEST(NoiseTexture, RipplesWithWholeNumbersOfAnySize) {
    SurfaceSpec spec = ramp({});
    spec.normal = number(2);
    // Fractions are cut toward zero, so -70000.5 becomes -70000, where a floor would give -70001.
    spec.frequency = number(40000.9);
    spec.phase = number(-70000.5);
    spec.bump_scale = number(50000.7);
    const Vector point{0.3, 0.1, 0.7};
    SurfacePoint at = point_at(point, {0, 3, 0});
    eval_texture(make_noise_texture(std::move(spec)), at);
    EXPECT_THAT(at.normal, IsNear(apply_ripples(point, {0, 3, 0}, 40000, -70000, 50000)));
}

}  // namespace
}  // namespace vistrel
