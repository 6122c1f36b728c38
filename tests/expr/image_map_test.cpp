/*
 * Follows a point through the two steps of an image map: a mapping turns it into u and v, and a
 * lookup turns those into the colour of one pixel. The lookup is tested with a picture whose
 * colours spell out their own column and row, and with pictures of a single pixel for each way of
 * storing a colour. The colour wheel, which needs no picture, is checked at the end. Bad input
 * either gets a fixed answer or ends the process, and both are pinned.
 */
#include "expr/image_map.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/numbers.h"
#include "expr/eval.h"
#include "support/vectors.h"

namespace vistrel {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Eight by eight pixels, each stored as blue = its column, green = its row and red = 7, so that black is none.
Picture numbered_picture() {
    Picture picture;
    picture.width = picture.height = 8;
    picture.bytes_per_pixel = 3;
    for (uint8_t row = 0; row < 8; ++row) {
        for (uint8_t column = 0; column < 8; ++column) picture.pixels.insert(picture.pixels.end(), {column, row, 7});
    }
    return picture;
}

struct Place {
    int column, row;
    bool operator==(const Place&) const = default;
};

// Lets a failed comparison print the pixel instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << '(' << place.column << ", " << place.row << ')';
}

std::optional<Place> place_at(PicturePoint at, bool tile) {
    static const Picture picture = numbered_picture();
    // Colours come back as red, green, blue from 0 to 1, so 255 restores the stored bytes, with
    // the column in z and the row in y.
    const Vector color = 255 * lookup_image_color(picture, at, tile);
    if (color == Vector{}) return std::nullopt;
    EXPECT_NEAR(color.x, 7, 1e-9);
    return Place{static_cast<int>(std::lround(color.z)), static_cast<int>(std::lround(color.y))};
}

TEST(ImageMap, FindsThePixelUnderAPoint) {
    struct Case {
        PicturePoint at;
        bool tile;
        std::optional<Place> place;
    };
    // A pixel is the coordinate times 8, rounded down: 0.25 gives row 2. Tiling keeps the fraction
    // first, so -0.25 becomes 0.75 and column 6. A whole negative number wraps to the far edge,
    // not the near one, which is why -1 gives row 7 while 2 gives column 0.
    const Case cases[] = {
        {map_planar({0.5, 7, 0.25}), false, Place{4, 2}},
        {{0, 0}, false, Place{0, 0}},
        {{1, 1}, false, Place{7, 7}},  // the far edges belong to the last pixels
        {{0.99, 0.01}, false, Place{7, 0}},
        {{1.5, 0.5}, false, std::nullopt},
        {{0.5, -0.01}, false, std::nullopt},
        {{1.5, 0.5}, true, Place{4, 4}},
        {{-0.25, 1.25}, true, Place{6, 2}},
        {{2, -1}, true, Place{0, 7}},
        // Whatever has no place in the picture still reads one of its pixels.
        {{NOT_A_NUMBER, 0.5}, false, Place{0, 4}},
        {{1e300, -1e300}, true, Place{0, 7}},
        {{INFINITE, NOT_A_NUMBER}, true, Place{0, 0}},
    };
    for (const auto& [at, tile, place] : cases) EXPECT_EQ(place_at(at, tile), place) << at.u << ", " << at.v;
}

TEST(ImageMap, WrapsRoundTheYAxis) {
    const auto expect_at = [](PicturePoint at, double u, double v) {
        EXPECT_NEAR(at.u, u, 1e-12);
        EXPECT_NEAR(at.v, v, 1e-12);
    };
    // The angle runs from the x axis towards z as a fraction of a full turn, so z is at 0.25 and
    // <3, -2, -3> at 315 / 360 = 0.875. The height passes through as v, except on the axis itself,
    // where both are 0.
    expect_at(map_cylindrical({0, 0.5, 1}), 0.25, 0.5);
    expect_at(map_cylindrical({-1, 0.5, 0}), 0.5, 0.5);
    expect_at(map_cylindrical({3, -2, -3}), 0.875, -2);
    expect_at(map_cylindrical({0, 0.3, 0}), 0, 0);

    // The latitude is moved by half a radian, not by half the picture.
    expect_at(map_spherical({0, 2, 0}), 0, (PI / 2 + 0.5) / PI);
    expect_at(map_spherical({0, -2, 0}), 0, (-PI / 2 + 0.5) / PI);
    expect_at(map_spherical({-3, 0, 0}), 0.5, 0.5 / PI);
    expect_at(map_spherical({0, 0, -1}), 0.75, 0.5 / PI);
    // Straight down, v is (-1.571 + 0.5) / 3.142, about -0.34, which is off the picture unless it
    // is tiled.
    EXPECT_EQ(place_at(map_spherical({0, -2, 0}), false), std::nullopt);

    testing::internal::CaptureStderr();
    expect_at(map_spherical({0, 1e-7, 0}), 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Bad point: <0, 1e-07, 0>, dist = 1e-07 in spherical map\n");
}

Vector color_of(std::vector<uint8_t> pixel, size_t map_entry_size = 0, std::vector<uint8_t> color_map = {}) {
    Picture picture;
    picture.width = picture.height = 1;
    // The size must be taken before the move below empties the vector; the same goes for the map's
    // length and its bytes.
    picture.bytes_per_pixel = pixel.size();
    picture.pixels = std::move(pixel);
    picture.mapped = map_entry_size != 0;
    picture.map_entry_size = map_entry_size;
    picture.map_length = map_entry_size == 0 ? 0 : color_map.size() / map_entry_size;
    picture.color_map = std::move(color_map);
    return 255 * lookup_image_color(picture, {0.5, 0.5}, false);
}

TEST(ImageMap, DecodesEachSizeOfPixel) {
    // Two bytes hold five bits a colour, low byte first, each scaled by 8, so the brightest is 31
    // * 8 = 248 and not 255.
    EXPECT_THAT(color_of({0xFF, 0x7F}), IsNear(splat(248)));
    // Green straddles the bytes: the low bits of the second, 10, go above the top bits of the
    // first, 101, and make 10101 = 21.
    EXPECT_THAT(color_of({0b101'00011, 0b0'11000'10}), IsNear({24 * 8, 21 * 8, 3 * 8}));
    EXPECT_THAT(color_of({10, 20, 30}), IsNear({30, 20, 10}));
    EXPECT_THAT(color_of({10, 20, 30, 40}), IsNear({30, 20, 10}));
    EXPECT_THAT(color_of({99}), IsNear(splat(99))) << "one byte is a grey";

    // An index of two bytes is stored low byte first.
    std::vector<uint8_t> map(301 * 3);
    map[300 * 3] = 1;
    map[300 * 3 + 1] = 2;
    map[300 * 3 + 2] = 3;
    // The index is 0x012C = 300, the last of 301 entries. A single byte could not reach it.
    EXPECT_THAT(color_of({0x2C, 0x01}, 3, map), IsNear({3, 2, 1}));
    EXPECT_THAT(color_of({2}, 2, {0, 0, 0, 0, 0xFF, 0x7F}), IsNear(splat(248)));
    EXPECT_THAT(color_of({1}, 1, {50, 60}), IsNear(splat(60)));
    // Two entries allow the indices 0 and 1, so 2 is one past the end.
    EXPECT_EXIT(color_of({2}, 3, {1, 2, 3, 4, 5, 6}), testing::ExitedWithCode(1),
                "^Bad index: 2 in lookup_image_color\n$");
}

TEST(ImageMap, NeedsAPointAndAPicture) {
    const Expr not_a_picture =
        make_function3_node(TOK_SPHERICAL_IMAGEMAP, make_value_node(5), make_node(TOK_P), nullptr);
    // The missing point is noticed before the wrong node, or this call would end the process as
    // the next one does.
    EXPECT_TRUE(std::holds_alternative<Failure>(eval_node(nullptr, *not_a_picture)))
        << "no point while a scene is read";
    const EvalContext context{};
    EXPECT_EXIT(eval_node(&context, *not_a_picture), testing::ExitedWithCode(1),
                "^Left node is 409, not an image node\n$");
}

TEST(ColorWheel, RunsThroughTheHuesAboutTheYAxis) {
    // The height has no effect, and the origin counts as red. Diagonals divide by 1.0472 and not
    // by PI / 3, since the two quotients differ by about 2e-6, far more than the tolerance of
    // 1e-12. A z of 1e-7 is taken as on the x axis: worked out from the angle, blue would miss 1
    // by about 7e-6.
    const std::pair<Vector, Vector> cases[] = {
        {{1, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 5, 1}, {0.5, 1, 0}},
        {{0, 0, -1}, {0.5, 0, 1}},
        {{-1, 0, 0}, {0, 1, 1}},
        {{1, 0, 1}, {1, PI / 4 / 1.0472, 0}},
        {{1, 0, -1}, {1, 0, PI / 4 / 1.0472}},
        {{-1, 0, 1}, {0, 1, (3 * PI / 4 - 2.0944) / 1.0472}},
        {{-1, 0, -1}, {0, (3 * PI / 4 - 2.0944) / 1.0472, 1}},
        {{-1, 0, 1e-7}, {0, 1, 1}},
    };
    for (const auto& [point, hue] : cases) EXPECT_THAT(compute_color_wheel(point), IsNear(hue, 1e-12)) << point;
}

}  // namespace
}  // namespace vistrel
