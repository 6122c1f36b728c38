// Textures in whole runs, where one evaluation can happen inside another, or depend on the ones before.
#include "support/run.h"

namespace vistrel {
namespace {

using Textures = Workspace;
using testing::Each;

const Pixel BLACK{0, 0, 0};

// The eye looks along +z from the middle of a flat box, so every ray goes back and forth between its two large
// faces. Each face is a mirror of its own colour, red ahead and green behind, and a colour reflected in a mirror of
// the other colour is lost: red is seen alone.
TEST_F(Textures, AMirrorThatReflectsItselfKeepsItsOwnColour) {
    const Image image = render(R"(
        viewpoint { from <0, 0, 0> at <0, 0, 1> angle 10 resolution 4, 4 }
        object {
            box <-10, -10, -1>, <10, 10, 1>
            texture { special surface { color (z > 0 ? <1, 0, 0> : <0, 1, 0>) ambient 1 diffuse 0 reflection 0.5 } }
        }
    )");
    EXPECT_THAT(image.pixels, Each(Pixel{255, 0, 0}));
}

// Stripes of a key that runs across the rows: below -2, from 0 to 0.6 and above 1 there is no entry, and the scene's
// transmission holds; the last entry gives none, and is opaque. The pixel traced before the first of a row lies in
// another stripe when the picture is traced from the bottom up.
TEST_F(Textures, ATransparentNoiseTextureDoesNotDependOnTheOrderOfThePixels) {
    const std::string scene = R"(
        viewpoint { from <0, 0, -4> at <0, 0, 0> angle 40 resolution 24, 16 aspect 1.5 }
        background <0.2, 0.4, 1>
        object {
            disc <0, 0, 0>, <0, 0, -1>, 4
            texture {
                noise surface {
                    color <1, 1, 0> ambient 0.5 position_fn 1 transmission 0.6, 1
                    color_map([-2, -1, <1, 0, 0>, 0.9, <1, 0, 0>, 0.9] [-1, 0, <0, 1, 0>, 0.1, <0, 1, 0>, 0.1]
                              [0.6, 1, <0, 0, 1>, <0, 0, 1>])
                }
                rotate <0, 0, 35> scale <0.5, 0.5, 0.5> translate <-0.15, 0, 0>
            }
        }
    )";
    const Image downwards = render(scene);
    EXPECT_EQ(render(scene, "-v"), downwards);

    // Where no entry holds, as in the middle, the base colour lets through 0.6 of the background, filtered by itself.
    EXPECT_EQ(downwards.at(12, 8), (Pixel{158, 189, 0})) << "0.5 + 0.6 * 0.2 and 0.5 + 0.6 * 0.4, times 256";
}

// The picture is held by copies of its node in objects, and by a background that outlives the frame in which it was
// given. Eight by eight pixels, each with its column in blue and its row in green, stored bottom row first.
TEST_F(Textures, APictureLastsAsLongAsAnythingThatShowsIt) {
    std::string pixels;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) pixels += {char(column * 30), char(row * 30), char(99)};
    }
    write("numbers.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x08\0\x08\0\x18\0", 18) + pixels);
    const auto [status, out, err] = run(R"(
        total_frames 1
        outfile "frame"
        viewpoint { resolution 8, 8 }
        if (frame == 0) {
            define numbers image("numbers.tga")
            object { sphere <0, 0, -5>, 1 texture { special surface { color planar_imagemap(numbers, p) } } }
            object { sphere <0, 3, -5>, 1 texture { special surface { color planar_imagemap(numbers, p) } } }
            background planar_imagemap(numbers, p)
        }
    )",
                                        "-p 24");
    ASSERT_EQ(status, 0) << out << err;

    // The background reads x from the left and z from the bottom, both from 0 to 1 in steps of one pixel, so the
    // top row shows the last row of the file, and so does the next.
    Image expected{8, 8, {}};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column)
            expected.pixels.push_back({99, std::min(8 - row, 7) * 30, column * 30});
    }
    EXPECT_EQ(decode("frame000.tga"), expected);
    EXPECT_EQ(decode("frame001.tga"), expected);
}

// A point on the ball looks through it at the point opposite, whose texture looks back the same way.
TEST_F(Textures, VisibleStopsAsking) {
    const Image image = render(R"(
        viewpoint { from <0, 0, -4> at <0, 0, 0> angle 40 resolution 8, 8 }
        object {
            sphere <0, 0, 0>, 1
            texture { special surface { color (visible(w, -2 * w) > 0 ? <1, 0, 0> : <0, 1, 0>) ambient 1 diffuse 0 } }
        }
    )");
    for (const Pixel& pixel : image.pixels) EXPECT_TRUE(pixel == BLACK || pixel == (Pixel{0, 255, 0})) << image;
    EXPECT_EQ(image.at(4, 4), (Pixel{0, 255, 0}));
}

// While the scene is read, the objects read so far are looked at one by one, in the second frame as in the first,
// whose hierarchy is gone. Until the scene has been read once, shadows are off unless the run turns them on.
TEST_F(Textures, VisibleWorksWhileTheSceneIsRead) {
    const auto [status, out, err] = run(R"(
        total_frames 1
        outfile "frame"
        bounding_slab <1, 0, 0>
        bounding_slab <0, 1, 0>
        viewpoint { resolution 2, 2 }
        object { sphere <0, 0, -5>, 1 }
        object { box <3, -1, -6>, <4, 1, -4> }
        background <visible(<0, 0, 0>, <0, 0, -10>), visible(<0, 2, 0>, <0, 2, -10>), visible(<3.5, 0, 0>, <3.5, 0, -10>)>
    )",
                                        "-p 24 -q 31");
    ASSERT_EQ(status, 0) << out << err;
    for (const char* name : {"frame000.tga", "frame001.tga"}) EXPECT_THAT(decode(name).pixels, Each(Pixel{0, 255, 0}));
}

// A constant background is worked out as soon as it is read.
TEST_F(Textures, TheTexturingFunctionsWorkInAScene) {
    const std::pair<std::string, Pixel> cases[] = {
        {"color_wheel(-1, 5, 0)", {0, 255, 255}},
        {"color_wheel(1, 0, 1)", {255, 191, 0}},
        {"<sawtooth(0.25), sawtooth(-1.5), noise(<0, 0, 0>)>", {128, 255, 156}},
        // The first three draws of a run are 61496, 14152 and 38952 out of 65535.
        {"brownian(<0.5, 0.5, 0.5>)", {150, 113, 132}},
        {"<noise(<0, 0, 0>, 0), dnoise(<0, 0, 0>)[2], noise(<1024, 0, -2048>, 3) - noise(<0, 0, 0>, 3)>",
         {156, 156, 0}},
    };
    for (const auto& [color, pixel] : cases) {
        EXPECT_EQ(render("viewpoint { resolution 1, 1 } background " + color).at(0, 0), pixel) << color;
    }
}

TEST_F(Textures, TheTexturingFunctionsTakeTheirNumbersOfArguments) {
    const std::pair<std::string, std::string> cases[] = {
        {"visible(<0, 0, 0>)", "Wrong # of arguments (1) for: \"visible\""},
        {"color_wheel(1, 2)", "Wrong # of arguments (2) for: \"color_wheel\""},
        {"planar_imagemap(<0, 0, 0>)", "Wrong # of arguments (1) for: \"planar_imagemap\""},
        {"dnoise(p, 1, 2)", "Wrong # of arguments (3) for: \"dnoise\""},
        {"brownian", "Wrong # of arguments (0) for: \"brownian\""},
        {"sawtooth(1, 2, 3, 4)", "Too many arguments"},
    };
    for (const auto& [call, message] : cases) {
        const Outcome outcome = run("define it " + call);
        EXPECT_EQ(outcome.status, 255) << call;
        EXPECT_EQ(outcome.err, "vistrel: error at line 1 of file scene.vis\nvistrel: " + message + "\n\n") << call;
    }
}

}  // namespace
}  // namespace vistrel
