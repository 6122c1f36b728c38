// Where each setting comes from: the defaults, then vistrel.ini, then the options, then the scene.
#include <sstream>

#include "support/run.h"

namespace vistrel {
namespace {

const std::string BALL = "light <1, 1, -3>\nobject { sphere <0, 0, 3>, 1 }\n";

// The lines of the summary that name this setting.
std::vector<std::string> lines_with(const std::string& said, const std::string& setting) {
    std::vector<std::string> lines;
    std::istringstream in(said);
    for (std::string line; std::getline(in, line);) {
        if (line.find(setting) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The fields of a Targa header that the settings decide.
struct Header {
    int type, width, height, bits, descriptor;
    bool operator==(const Header&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Header& h) {
    return out << "type " << h.type << ' ' << h.width << 'x' << h.height << " bits " << h.bits << " descriptor "
               << h.descriptor;
}

Header header_of(const std::string& file) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(file.at(at)); };
    return {byte(2), byte(12) + 256 * byte(13), byte(14) + 256 * byte(15), byte(16), byte(17)};
}

TEST_F(Workspace, WithoutAnySettingsTheDefaultsHold) {
    EXPECT_EQ(run("background <0.5, 0.5, 0.5>", "").status, 0);
    EXPECT_EQ(header_of(read("out.tga")), (Header{10, 512, 512, 16, 0x20}));
    EXPECT_EQ(lines_with(run("background <0.5, 0.5, 0.5>", "-t 1 -x 2 -y 2").out, "Shade Flags"),
              (std::vector<std::string>{"Resolution = 2x2, Aspect ratio = 1, Shade Flags = 1f"}));
    EXPECT_EQ(lines_with(run("background <0.5, 0.5, 0.5>", "-t 1 -x 2 -y 2 -S").out, "Shade Flags"),
              (std::vector<std::string>{"Resolution = 2x2, Aspect ratio = 1, Shade Flags = 0"}));
}

TEST_F(Workspace, OptionsOverrideTheIniFileAndTheSceneOverridesBoth) {
    write("vistrel.ini", "pixel_size 32\npixel_encoding none\nshade_flags 3\n");
    EXPECT_EQ(run(BALL, "-x 3 -y 2").status, 0);
    EXPECT_EQ(header_of(read("out.tga")), (Header{2, 3, 2, 32, 0x20}));
    EXPECT_EQ(run(BALL, "-x 3 -y 2 -p 24 -v").status, 0);
    EXPECT_EQ(header_of(read("out.tga")), (Header{2, 3, 2, 24, 0}));

    // One of -x and -y does not keep the scene's resolution out; both do.
    const std::string scene = BALL + "viewpoint { resolution 5, 4 }";
    EXPECT_EQ(lines_with(run(scene, "-x 3 -t 1").out, "Shade Flags"),
              (std::vector<std::string>{"Resolution = 5x4, Aspect ratio = 1, Shade Flags = 3"}));
    EXPECT_EQ(lines_with(run(scene, "-x 3 -y 2 -q 7 -t 1").out, "Shade Flags"),
              (std::vector<std::string>{"Resolution = 3x2, Aspect ratio = 1, Shade Flags = 7"}));
}

TEST_F(Workspace, FlushingIsFixedByTheFirstReadingOfTheScene) {
    // The picture grows with the frame, but -B keeps the width of the first.
    const std::string scene = BALL + "viewpoint { resolution 5 + 2 * frame, 2 }\nfile_flush 10\ntotal_frames 1";
    EXPECT_EQ(
        lines_with(run(scene, "-t 1 -B").out, "Flush"),
        (std::vector<std::string>{R"(Inputfile  = "scene.vis", Outputfile = "out000.tga", Flush every 5 pixels)",
                                  R"(Inputfile  = "scene.vis", Outputfile = "out001.tga", Flush every 5 pixels)"}));
    EXPECT_EQ(lines_with(run(scene, "-t 1 -b 3").out, "Flush every 3 pixels").size(), 2U);
    EXPECT_EQ(lines_with(run(scene, "-t 1").out, "Flush every 10 pixels").size(), 2U);
    EXPECT_EQ(lines_with(run(scene, "-t 1").out, "Resolution = 7x2").size(), 1U);
}

// Every frame reads the scene afresh, into tables and buffers made for it.
TEST_F(Workspace, EachFrameIsBuiltFromItsOwnReading) {
    const std::string scene =
        "if (frame == 0) { light <1, 1, -3> light <1, 2, -3> light <1, 3, -3> }\n"
        "object { sphere <0, 0, 3>, 1 }\nviewpoint { resolution 3 + frame, 2 }\ntotal_frames 1";
    for (const std::string renderer : {"", "-S"}) {
        EXPECT_EQ(lines_with(run(scene, "-t 1 -p 24 " + renderer).out, "Lights"),
                  (std::vector<std::string>{"Primitives = 1, Lights = 3, Slabs = 0",
                                            "Primitives = 1, Lights = 0, Slabs = 0"}));
        EXPECT_EQ(decode("out000.tga").width, 3) << renderer;
        EXPECT_EQ(decode("out001.tga").width, 4) << renderer;
    }
}

// Inside a white ball every ray that is traced, and meets the ball, sees white; the background is black.
TEST_F(Workspace, TheSceneDithersOnlyWhenTheCommandLineDoesNot) {
    for (const auto& [dithered, option] : {std::pair{"rays", "-D 1"}, {"objects", "-d 1"}}) {
        const std::string scene =
            "object { sphere <0, 0, 0>, 10 texture { surface { ambient 1 diffuse 0 } } }\n"
            "viewpoint { dither_" +
            std::string(dithered) +
            " 0 }\n"
            "viewpoint { dither_" +
            dithered + " 1 }";
        EXPECT_EQ(render(scene, "-x 1 -y 1").at(0, 0), (Pixel{0, 0, 0})) << dithered;
        EXPECT_EQ(render(scene, "-x 1 -y 1 " + std::string(option)).at(0, 0), (Pixel{255, 255, 255})) << dithered;
    }
}

TEST_F(Workspace, ErrorsInALaterFrameGiveTheSameLines) {
    EXPECT_EQ(run(BALL + "total_frames 1\nif (frame == 1) object { sphere 1, 1 }", "-x 2 -y 2"),
              (Outcome{255, BANNER, "vistrel: error at line 4 of file scene.vis\nvistrel: Bad point expression\n\n"}));
    EXPECT_TRUE(exists("out000.tga"));
}

// A scene without an angle sees 45 degrees, as `angle 45` gives it.
TEST_F(Workspace, TheAngleOfViewIsFortyFiveDegreesUnlessTheSceneSaysOtherwise) {
    const Image unsaid = render(BALL, "-x 16 -y 16");
    EXPECT_EQ(render("viewpoint { angle 45 }\n" + BALL, "-x 16 -y 16"), unsaid);
    EXPECT_NE(render("viewpoint { angle 50 }\n" + BALL, "-x 16 -y 16"), unsaid);
}

}  // namespace
}  // namespace vistrel
