// Taking up an interrupted image: it must end as the image that was never interrupted.
#include <csignal>

#include "support/run.h"

namespace vistrel {
namespace {

// Runs of the background and single pixels of the sphere, with packets that cross the ends of rows.
const std::string SCENE =
    "viewpoint { from <0, 0, -5> at <0, 0, 0> angle 40 resolution 7, 5 }\n"
    "background <0.1, 0.2, 0.3> light <5, 5, -5>\n"
    "object { sphere <0.3, 0, 0>, 1.3 texture { surface { color <1, 0.4, 0.2> specular white, 0.6 } } }\n";

// The header, then the identification "Vistrel v1.4" and its terminator.
constexpr size_t PIXEL_DATA = 18 + 13;

class Resumed : public Workspace, public testing::WithParamInterface<std::string> {
protected:
    Resumed() { write("scene.vis", SCENE); }

    // Runs that may go on at once, each into a file of its own.
    void run_all(const std::vector<std::string>& commands) const {
        constexpr size_t AT_ONCE = 8;
        for (size_t first = 0; first < commands.size(); first += AT_ONCE) {
            std::vector<pid_t> running;
            for (size_t i = first; i < std::min(first + AT_ONCE, commands.size()); ++i) {
                running.push_back(start(commands[i]));
            }
            for (size_t i = 0; i < running.size(); ++i) {
                const auto [status, out, err] = finish(running[i]);
                EXPECT_EQ(status, 0) << commands[first + i] << '\n' << err;
            }
        }
    }
};

TEST_P(Resumed, FromACutAtAnyByte) {
    const std::string options = "-p 24 " + GetParam();
    ASSERT_EQ(shell("exec vistrel scene.vis " + options + " -o whole.tga").status, 0);
    const std::string whole = read("whole.tga");
    EXPECT_EQ(decode("whole.tga"), render(SCENE, GetParam().starts_with("-a") ? "-a" : ""));

    std::vector<std::string> commands;
    for (size_t size = 0; size < whole.size(); ++size) {
        const std::string name = "cut" + std::to_string(size) + ".tga";
        write(name, whole.substr(0, size));
        commands.push_back("exec vistrel scene.vis " + options + " -R -o " + name);
    }
    run_all(commands);
    for (size_t size = 0; size < whole.size(); ++size) {
        EXPECT_TRUE(read("cut" + std::to_string(size) + ".tga") == whole) << "cut after " << size << " bytes";
    }
}

std::vector<std::string> every_combination(const std::vector<std::string>& options) {
    std::vector<std::string> combinations{""};
    for (const std::string& option : options) {
        for (size_t i = 0, count = combinations.size(); i < count; ++i) {
            combinations.push_back(combinations[i] + (combinations[i].empty() ? "" : " ") + option);
        }
    }
    return combinations;
}

INSTANTIATE_TEST_SUITE_P(Options, Resumed, testing::ValuesIn(every_combination({"-a", "-u", "-v", "-b 1"})));
// With a threshold that no pixel passes, the adaptive mode keeps to its one sample a pixel: the plain picture.
INSTANTIATE_TEST_SUITE_P(Adaptive, Resumed, testing::Values("-A -T 10", "-A -T 10 -u -v -b 1"));

class Resuming : public Workspace {
protected:
    Resuming() {
        write("scene.vis", SCENE);
        EXPECT_EQ(shell("exec vistrel scene.vis -p 24 -o whole.tga").status, 0);
        whole = read("whole.tga");
    }

    std::string first(size_t size) const { return whole.substr(0, size); }

    std::string whole;
};

// The header's numbers are stored low byte first.
std::string with_number(std::string file, size_t offset, int value, size_t size = 1) {
    std::string number;
    for (size_t i = 0; i < size; ++i) number += static_cast<char>(value >> (8 * i));
    return file.replace(offset, size, number);
}

TEST_F(Resuming, SaysWhatItFoundAndEitherFinishesTheFileOrLeavesItAlone) {
    enum Result { WHOLE, UNCHANGED };
    const std::string rebuilt = "         Entire image file will be rebuilt\n";
    // Its header and identification, and a colour map of four entries.
    const auto with_color_map = [&](int bits, const std::string& entries) {
        return with_number(with_number(first(PIXEL_DATA), 5, 4, 2), 7, bits) + entries;
    };

    const struct {
        std::string file, options;
        int status;
        std::string err;
        Result result;
    } cases[] = {
        {"", "", 0, "", WHOLE},                                                  // no file at all
        {first(PIXEL_DATA) + "\x7F" + std::string(100, 'x'), "", 0, "", WHOLE},  // longer than what is left to write
        {first(10), "", 0, "\nWARNING: Restart image is broken in the header\n" + rebuilt, WHOLE},
        {first(23), "", 0, "\nWARNING: Restart image is broken in the id field\n" + rebuilt, WHOLE},
        {with_color_map(24, "\x01\x02\x03"), "", 0, "\nWARNING: Restart image broken in the color map\n" + rebuilt,
         WHOLE},
        {whole, "", 0, "\nWARNING: file out.tga is already complete\n         no new processing will occur\n",
         UNCHANGED},
        {first(50), "-x -1 -y -1", 0, "", WHOLE},  // takes the file's size without a word
        {first(50), "-x 8 -y 6 -u -v -p 32", 0,
         "\nWARNING: Overriding image resolution (8x6) to match original (7x5)\n"
         "\nWARNING: Overriding file type (2) to match original (10)\n"
         "\nWARNING: Overriding file orientation to match original\n"
         "\nWARNING: Overriding Bits/pixel (32) to match original (24)\n",
         WHOLE},
        {with_number(first(60), 2, 1), "", 1, "\nFATAL: Cannot resume out.tga: its image type is 1, not 2 or 10\n",
         UNCHANGED},
        {with_number(first(60), 2, 3), "", 1, "\nFATAL: Cannot resume out.tga: its image type is 3, not 2 or 10\n",
         UNCHANGED},
        {with_number(first(60), 2, 9), "", 1, "\nFATAL: Cannot resume out.tga: its image type is 9, not 2 or 10\n",
         UNCHANGED},
        {with_number(first(60), 12, 0, 2), "", 1,
         "\nFATAL: Cannot resume out.tga: its size is 0x5, and each must be from 1 to 32767\n", UNCHANGED},
        {with_number(first(60), 14, 0, 2), "", 1,
         "\nFATAL: Cannot resume out.tga: its size is 7x0, and each must be from 1 to 32767\n", UNCHANGED},
        {with_color_map(40, std::string(40, 1)), "", 255, "FATAL: Can't handle color maps with 40 bits/pixel\n",
         UNCHANGED},
        {with_number(with_number(first(60), 2, 2), 16, 8), "", 255,
         "\nWARNING: Overriding file type (10) to match original (2)\n"
         "\nWARNING: Overriding Bits/pixel (24) to match original (8)\nBad pixel size 1 in get_pixel\n",
         UNCHANGED},
    };
    for (const auto& [file, options, status, err, result] : cases) {
        SCOPED_TRACE(testing::PrintToString(file.substr(0, 20)) + " " + options);
        std::filesystem::remove(folder / "out.tga");
        if (!file.empty()) write("out.tga", file);
        const Outcome outcome = shell("exec vistrel scene.vis -p 24 -R " + options);
        EXPECT_EQ(outcome.status, status);
        EXPECT_EQ(outcome.out, BANNER);
        EXPECT_EQ(outcome.err, err);
        EXPECT_TRUE(read("out.tga") == (result == WHOLE ? whole : file));
    }
}

// A new file that leaves out the rows above the start row holds what a whole one holds below it.
TEST_F(Resuming, FromAStartRowInANewFile) {
    for (const std::string mode : {"-u", "-u -a", "-u -v", "-u -a -v"}) {
        ASSERT_EQ(shell("exec vistrel scene.vis -p 24 -o whole.tga " + mode).status, 0);
        ASSERT_EQ(shell("exec vistrel scene.vis -p 24 -z 2 " + mode).status, 0);
        constexpr size_t TWO_ROWS = 2 * 7 * 3;
        EXPECT_TRUE(read("out.tga").substr(PIXEL_DATA) == read("whole.tga").substr(PIXEL_DATA + TWO_ROWS)) << mode;
    }
}

// Slow enough to be stopped early, with pixels that all differ so that the file grows as they are written.
std::string slow_scene() {
    std::string scene =
        "viewpoint { from <0, 0, -5> at <0, 0, 0> angle 40 resolution 120, 90 }\n"
        "background <0, 0, 0.5> + x * <1, 0, 0> + z * <0, 1, 0>\nlight <5, 5, -5>\n"
        "object { sphere <0.3, 0, 0>, 1.3 texture { surface { color <1, 0.4, 0.2> specular white, 0.6 } } }\n";
    for (int i = 0; i < 800; ++i) scene += "object { sphere <" + std::to_string(i) + ", 100, 0>, 0.5 }\n";
    return scene;
}

class Interrupted : public Workspace {};

TEST_F(Interrupted, ByCtrlBreakAndThenResumed) {
    write("scene.vis", slow_scene());
    for (const std::string options : {"-b 1", "-u", "-a -b 1", "-a -u -v"}) {
        SCOPED_TRACE(options);
        const Outcome whole = shell("exec vistrel scene.vis " + options + " -o whole.tga");
        ASSERT_EQ(whole.status, 0) << whole.out << whole.err;

        std::filesystem::remove(folder / "out.tga");
        const pid_t program = start("exec vistrel scene.vis " + options);
        await_file("out.tga", 100);
        kill(program, SIGINT);
        const auto [status, out, err] = finish(program);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out + err, BANNER);
        EXPECT_LT(read("out.tga").size(), read("whole.tga").size());

        EXPECT_EQ(shell("exec vistrel scene.vis -R " + options).status, 0);
        // The packet that was open when the run stopped was closed early, so only the pixels are the same.
        EXPECT_EQ(decode(), decode("whole.tga"));
    }
}

}  // namespace
}  // namespace vistrel
