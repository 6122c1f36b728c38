// Whatever it is given, the program renders or ends with a message and its exit status: never with a signal, a
// sanitizer's report or a wait that the input did not ask for. And an interrupted picture goes on where it stopped.
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "support/run.h"

namespace vistrel {
namespace {

// The space at the end lets further options be appended directly.
const std::string TINY = "-x 8 -y 6 ";
const std::string BALL = "object { sphere <0, 0, 0>, 1 }\n";

std::string numbered(const std::string& name, int number) { return name + std::to_string(number); }

// Each definition made of the one before, twice over.
std::string doubled(const std::string& kind, const std::string& first, const std::string& pair) {
    // The text grows by one line a step while its meaning doubles: with "@ + @", e1 is e0 + e0 and
    // e40 stands for 2^40 copies of e0, about 10^12. Work in proportion to the expansion would
    // never end.
    std::string scene = "define " + numbered(kind, 0) + " " + first + "\n";
    for (int i = 1; i <= 40; ++i) {
        const std::string before = numbered(kind, i - 1);
        std::string twice = pair;
        // The loop ends because the name put in holds no mark itself.
        for (size_t at; (at = twice.find('@')) != std::string::npos;) twice.replace(at, 1, before);
        scene += "define " + numbered(kind, i) + " " + twice + "\n";
    }
    return scene;
}

// Each definition holds the one before.
std::string nested(int depth, const std::string& first, const std::string& around) {
    // Since each level names the one before, no single definition is deeply nested in the text.
    // That tests the depth of what is built, not of the parser's stack. The text in around leaves
    // one brace open, which the loop closes.
    std::string scene = "define n0 " + first + "\n";
    for (int i = 1; i <= depth; ++i)
        scene += "define " + numbered("n", i) + " " + around + numbered("n", i - 1) + " }\n";
    return scene;
}

using Robustness = Workspace;

TEST_F(Robustness, RefusesWhatIsTooLargeAndSaysHowFarItMayGo) {
    const struct {
        std::string what, scene, message;
    } cases[] = {
        {"a sum of 100,000 terms", "define a " + repeat("1 + ", 99999) + "1\n",
         "Expression nested too deeply: it may have 1000 levels, and each term of a sum is one"},
        {"an expression doubled forty times", doubled("e", "x", "@ + @"),
         "Expression too large: it may have 100000 operators and operands"},
        {"textures nested 2000 deep", nested(2000, "texture { surface { } }", "texture { checker n0, "),
         "Texture nested too deeply: patterns may have 1000 levels"},
        {"bounds nested 2000 deep",
         nested(2000, "object { sphere <0, 0, 0>, 1 }", "object { sphere <0, 0, 0>, 1 bounds "),
         "Object nested too deeply: CSG, bounds and clips may have 1000 levels"},
        {"100,000 brackets", "define a " + repeat("(", 100000) + "1" + repeat(")", 100000) + "\n",
         "Parser stack overflow"},
        {"40 ifs inside each other", repeat("if (1 < 2) ", 40) + BALL, "Too many nested ifs: there may be 15"},
        {"a count beyond 16 bits", "object { polygon 1000000000, <0, 0>, <1, 0>, <0, 1> }\n",
         "Number 1e+09 is out of range: it must be from -32768 to 32767"},
        {"a grid of 900 million heights", "object { height_fn 30000, 30000, x }\n",
         "Grid size: (30000,30000) is too large, this expression may be sampled at 16777216 points"},
        {"a patch cut into millions of pieces",
         "object { bezier 2, 0, 100, 100, " + repeat("<0, 0, 0>, ", 15) + "<1, 1, 1> }\n",
         "Bezier patch cut too finely: it may have 1048576 pieces"},
    };
    // Each refusal has to be an orderly exit with 255 and its own message. Looking for a substring
    // leaves room for other text around it.
    for (const auto& [what, scene, message] : cases) {
        const auto [status, out, err] = run(scene, TINY);
        EXPECT_EQ(status, 255) << what;
        EXPECT_THAT(err, testing::HasSubstr("vistrel: " + message)) << what;
    }
}

TEST_F(Robustness, TakesWhatIsLargeButWithinItsLimits) {
    // Ten times more operands than the 1000 levels that nested CSG may have, so a long union must
    // not be counted as one level for each operand.
    std::string operands;
    for (int i = 0; i < 10000; ++i)
        operands += (i ? " + " : "") + std::string("object { sphere <") + std::to_string(i) + ", 0, 0>, 1 }";
    // The doubled texture is 40 levels deep, well within 1000, but has 2^40 leaves when written
    // out. It passes only if a texture named twice is not expanded twice.
    const struct {
        std::string what, scene, options;
    } cases[] = {
        {"a union of 10,000 spheres, ray traced", "object { " + operands + " }\n", ""},
        {"the same scan converted", "object { " + operands + " }\n", "-S"},
        {"a texture doubled forty times",
         doubled("t", "texture { surface { color red } }", "texture { checker @, @ }") +
             "object { sphere <0, 0, 0>, 1 t40 }\n",
         ""},
    };
    for (const auto& [what, scene, options] : cases) {
        const auto [status, out, err] = run(scene, TINY + options);
        EXPECT_EQ(status, 0) << what;
        EXPECT_EQ(out + err, BANNER) << what;
    }
}

TEST_F(Robustness, PassesOverAFileThatIncludesItselfAndRefusesAFolder) {
    // The include comes before the ball, so the file goes down into itself until the depth limit
    // stops it. That is a notice on the standard output, printed once, and not an error: the
    // status stays 0.
    write("self.vis", "include \"self.vis\"\n" + BALL);
    const Outcome self = shell("exec vistrel self.vis " + TINY);
    EXPECT_EQ(self.status, 0);
    EXPECT_EQ(self.out, BANNER + "Include files nested too deep\n");

    // On Linux a folder can be opened for reading like a file and fails only when it is read, so a
    // check of the open alone would not catch it.
    std::filesystem::create_directory(folder / "folder.vis");
    const Outcome named = shell("exec vistrel folder.vis " + TINY);
    EXPECT_EQ(named.status, 255);
    EXPECT_EQ(named.err, "vistrel: cannot open folder.vis\n");
}

// A picture that changes along both of its axes, and takes long enough to be interrupted: each pixel evaluates a
// sum of 1,600 sines.
std::string slow_scene() {
    std::string sum;
    for (int k = 1; k <= 200; ++k) sum += (k > 1 ? " + " : "") + std::string("sin(") + std::to_string(k) + " * x + z)";
    // The sum is divided by its 200 terms to stay within -1 and 1. Each of w1 to w3 then averages
    // the one before with itself, which keeps the value and doubles the work: 200 * 2 * 2 * 2 =
    // 1600 sines.
    std::string scene = "define w0 (" + sum + ") / 200\n";
    for (int k = 1; k <= 3; ++k)
        scene += "define " + numbered("w", k) + " (" + numbered("w", k - 1) + " + " + numbered("w", k - 1) + ") / 2\n";
    return scene + "background (0.5 + w3) * red + x * green + z * blue\n";
}

// The pixels that the counters of a run name, as numbers that count from the top left.
std::vector<int> pixels_counted(const std::string& progress, int width) {
    std::vector<int> pixels;
    int row = 0, column = 0;
    for (size_t at = progress.find('['); at != std::string::npos; at = progress.find('[', at + 1)) {
        // A bracket that two numbers do not follow is passed over. In a picture 40 wide, "[3, 5]"
        // is pixel 3 * 40 + 5 = 125.
        if (std::sscanf(progress.c_str() + at, "[%d, %d]", &row, &column) == 2) pixels.push_back(row * width + column);
    }
    return pixels;
}

TEST_F(Robustness, AKillLosesOnlyThePixelsSinceTheLastFlush) {
    write("scene.vis", slow_scene());
    const int width = 40;
    // Flushing every 7 pixels leaves at most 6 unflushed, and flushing by rows at most 39. Without
    // -u the encoder's 128 pixels are added: 128 + 6 = 134 and 128 + 39 = 167.
    const struct {
        std::string options;
        int loss;  // at most
    } cases[] = {
        {"-u -b 1", 0},
        {"-u -b 7", 6},
        {"-u -B", width - 1},
        // The encoder holds up to 128 pixels before it writes a packet.
        {"-b 1", 128},
        {"-b 7", 134},
        {"-B", width + 127},
    };
    for (const auto& [flush, loss] : cases) {
        const std::string options = "-x 40 -y 24 -p 24 -t 3 " + flush;
        // The file of the case before would satisfy await_file at once, and the new run would be
        // killed before it had written anything.
        std::filesystem::remove(folder / "cut.tga");
        const pid_t program = start("exec vistrel scene.vis -o cut.tga " + options);
        await_file("cut.tga", 1000);
        ::kill(program, SIGKILL);
        const std::vector<int> traced = pixels_counted(finish(program).err, width);

        // Where the resumed run starts is all that matters here.
        const pid_t again = start("exec vistrel scene.vis -R -o cut.tga " + options);
        // The counters are read from the file that takes the program's error output while it still
        // runs; one pixel is enough.
        ASSERT_TRUE(eventually([&] { return !pixels_counted(read(".err" + std::to_string(again)), width).empty(); }));
        ::kill(again, SIGKILL);
        const std::vector<int> resumed = pixels_counted(finish(again).err, width);
        // This has to stand before traced.back(), which is undefined for an empty vector. The wait
        // above already ensures that resumed has an element.
        ASSERT_FALSE(traced.empty()) << flush;
        // If the last pixel counted is 500 and the new run starts at 495, then 501 - 495 = 6
        // pixels are lost. A loss of 0 means starting right after the last one counted, or later.
        EXPECT_LE(traced.back() + 1 - resumed.front(), loss) << flush;
        // The picture has 40 * 24 = 960 pixels; a start within it shows that there was something
        // left to resume.
        EXPECT_LT(resumed.front(), width * 24) << flush;
    }
}

// A limit on the size of files stands in for a full disk: writes beyond it fail as they would there.
TEST_F(Robustness, AFullDiskEndsTheRunWithStatus1AndLeavesAFileThatResumes) {
    write("scene.vis", "background x * green + z * blue\n");
    for (const std::string options : {"-u", "", "-b 5", "-u -B", "-S -u"}) {
        const std::string run = "exec vistrel scene.vis -x 40 -y 24 -p 24 -o cut.tga " + options;
        // Going over the limit raises SIGXFSZ, which would kill the program. A signal ignored by
        // the shell stays ignored across exec, so the write fails with an error instead. Whether
        // the shell counts in blocks of 512 or 1024 bytes, the limit is at most 2048, below the
        // 2880 bytes of raw pixels.
        const Outcome full = shell("trap '' XFSZ; ulimit -f 2; " + run);
        EXPECT_EQ(full.status, 1) << options;
        EXPECT_EQ(full.err, "\nFATAL: Failed to write cut.tga: File too large\n") << options;
        if (options == "-S -u") continue;  // scan conversion does not resume

        // The limit held just for the shell that set it, so this run can finish the file. In the
        // next one the second -o overrides the first.
        ASSERT_EQ(shell(run + " -R").status, 0) << options;
        ASSERT_EQ(shell(run + " -o whole.tga").status, 0) << options;
        EXPECT_EQ(decode("cut.tga"), decode("whole.tga")) << options;
    }
}

// Every kind of shape, texture and definition, names defined twice, and pictures, changing from frame to frame.
const std::string EVERYTHING = R"(
define turn frame / 1000
define tiles image("tiles.tga")
define heat color_map([-1, 0, navy, red] [0, 1, red, yellow], gray)
define clay texture { surface { color coral ambient 0.3 diffuse 0.7 specular white, 0.3 microfacet Cook 6 } }
define clay texture { surface { color wheat } }
define glass surface { ambient 0 diffuse 0 specular 0.8 microfacet Blinn 3 reflection 0.1 transmission 0.85, 1.5 }
define slate texture { glass { color steel_blue } }
define lean transform { rotate <40 * turn, 0, 0> translate <0, 0.62, 0> }
define name "shape.inc"
define ball object { sphere <0, 0, 0>, 0.5 clay }
define ball object { sphere <0, 0, 0>, 0.6 slate }
define rod object { cylinder <0, 0, -2>, <0, 0, 2>, 0.5 texture { glass } }
viewpoint { from <0, 3, -6> at <0, 0, 0> angle 40 }
light <-5, 8, -6>
spot_light white, <0, 4, 0>, <0, 0, 0>, 1, 8, 12
background z * sky_blue + (1 - z) * wheat
bounding_slab <1, 0, 0>
include "shape.inc"
if (frame % 2 == 0) { define odd 0 } else { define odd 1 }
ball { lean }
object { object { box <-1, -1, -1>, <1, 1, 1> } * ball - (rod + rod { rotate <90, 0, 0> }) clay }
object { cone <0, 0, 0>, 1, <0, 1, 0>, 0 texture { checker clay, slate scale <0.5, 0.5, 0.5> } }
object { cylinder <0, 0, 0>, <0, 1, 0>, 0.5 texture { hexagon clay, slate, clay } }
object { disc <0, -1, 0>, <0, 1, 0>, 0.5, 3 texture { radial 6, 0.6, 0.3, 0.1, clay, slate } }
object { torus 1, 0.3, <0, 0, 0>, <0, 1, 0> root_solver Sturm texture { special surface { color heat[y]
    normal n + 0.5 * dnoise(7 * p) } } }
object { parabola <0, -1, 0>, <0, 1, 0>, 1 texture { special surface { color planar_imagemap(tiles, p) +
    cylindrical_imagemap(tiles, p, 1) + spherical_imagemap(tiles, p) } } }
object { polygon 4, <-1, -1>, <-1, 1>, <1, 1>, <1, -1> texture { noise surface { position_fn 1 position_scale
    7 turbulence 2 octaves 4 lookup_fn 3 color_map([0, 0.7, white, wheat] [0.7, 1, wheat, black]) } } }
object { patch <-1, -1, 0>, <0, 0, -1>, <0, 1, 0>, <0, 1, -1>, <1, -1, 0>, <1, 0, -1> clay clips ball bounds
    object { sphere <0,0,0>, 3 } }
object { lathe 2, <0, 1, 0>, 4, <0.4, -1>, <1.3, -0.3>, <0.3, 0.4>, <0.5, 1> clay }
object { sweep 1, <0, 0, 0.9>, 4, <1, -1>, <1, 0>, <0, 1>, <1, -1> clay }
object { bezier 2, 0.05, 3, 3,
    <-1, 0, -1>, <0, 1, -1>, <0, 1, -1>, <1, 0, -1>, <-1, 1, 0>, <0, 1, 0>, <0, 1, 0>, <1, 1, 0>,
    <-1, 1, 0>, <0, 1, 0>, <0, 1, 0>, <1, 1, 0>, <-1, 0, 1>, <0, 1, 1>, <0, 1, 1>, <1, 0, 1> clay }
object { height_fn 8, 8, -1, 1, -1, 1, 0.3 * sin(4 * x + turn) * cos(4 * z) clay }
object { height_field "field.tga" clay translate <-0.5, 0, -0.5> scale <2, 0.01, 2> }
object { blob 0.4: sphere <-0.7, 0, 0>, 1, 1.1, cylinder <0, 0, 0>, <0, 1, 0>, 1, 0.4 root_solver Ferrari clay }
object { polynomial x^4 + y^4 + z^4 - (x^2 + y^2 + z^2) + 0.4 bounds object { box <-1.2, -1.2, -1.2>, <1.2,
    1.2, 1.2> } clay }
object { function x^2 + y^2 + z^2 - 1 + 0.25 * sin(9 * y) bounds object { box <-1.3, -1.3, -1.3>, <1.3, 1.3,
    1.3> } u_steps 4 v_steps 4 clay }
)";

// The greatest memory that the run took, in kilobytes, and its status.
std::pair<long, int> peak_memory(pid_t program) {
    // wait4 gives the usage of this one child, where getrusage would give the maximum over the
    // children reaped so far. It also reaps the program, so finish must not be called for it. On
    // Linux ru_maxrss is in kilobytes. Death by a signal gives a negative status.
    int status = 0;
    rusage usage{};
    wait4(program, &status, 0, &usage);
    return {usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)};
}

TEST_F(Robustness, AnAnimationEndsWithTheMemoryThatItHadAfterTenFrames) {
    // The scene names these three files, so they have to be in the folder before it is rendered.
    write("flat.vis", "background x * green + z * blue\n");
    ASSERT_EQ(shell("exec vistrel flat.vis -x 8 -y 6 -o tiles.tga").status, 0);
    ASSERT_EQ(shell("exec vistrel flat.vis -x 8 -y 6 -p 24 -u -o field.tga").status, 0);
    write("shape.inc", "define ball object { sphere <0, 0, 0>, 0.5 }\nball { translate <1, 0, 0> }\n");

    std::vector<long> peaks;
    for (const int frames : {10, 200}) {
        write("scene.vis", "total_frames " + std::to_string(frames) + "\noutfile \"frame\"\n" + EVERYTHING);
        // With exec the program takes the place of the shell, so the memory measured is its own.
        const auto [peak, status] = peak_memory(start("exec vistrel scene.vis -x 8 -y 6 -t 0 >/dev/null"));
        // Under the sanitizers a leak makes the status 99, and freed memory is held back for a while.
        ASSERT_EQ(status, 0) << frames;
        EXPECT_TRUE(exists(frames == 10 ? "frame010.tga" : "frame200.tga")) << frames;
        peaks.push_back(peak);
    }
#ifndef __SANITIZE_ADDRESS__
    // The allowance of 512 kilobytes is spread over 190 more frames: a leak of 3 kilobytes a frame
    // would add 570 and fail.
    EXPECT_LE(peaks[1], peaks[0] + 512);
#endif
}

// In every pixel size, encoding and row order; flushed after every pixel, or after every row.
class Interrupted : public Workspace,
                    public testing::WithParamInterface<std::tuple<std::string, std::string, std::string>> {};

TEST_P(Interrupted, AnImageKilledAgainAndAgainResumesToTheWholePicture) {
    const auto& [bits, encoding, order] = GetParam();
    // The flush is tied to the row order instead of being a parameter of its own, which keeps the
    // suite at 3 * 2 * 2 = 12 cases.
    const std::string options = "-x 40 -y 24 -p " + bits + encoding + order + (order.empty() ? " -b 1" : " -B");
    write("scene.vis", slow_scene());
    ASSERT_EQ(shell("exec vistrel scene.vis -o whole.tga " + options).status, 0);
    const size_t size = read("whole.tga").size();

    // The file is kept from round to round, so each run takes up what the last one left; the first
    // finds no file and starts a new one. The counter hides the function kill, which is why the
    // call below needs its ::.
    for (int kill = 1; kill <= 3; ++kill) {
        const pid_t program = start("exec vistrel scene.vis -R -o cut.tga " + options);
        // The stops come at a quarter, a half and three quarters of the whole file: at 500, 1000
        // and 1500 of 2000 bytes.
        await_file("cut.tga", size * kill / 4);
        ::kill(program, kill == 2 ? SIGINT : SIGKILL);
        // SIGINT lets the program end by itself with 0, and so does finishing before the signal
        // arrives; SIGKILL is reported as its negative number.
        const int status = finish(program).status;
        EXPECT_TRUE(status == 0 || status == -SIGKILL) << status;
    }
    const Outcome last = shell("exec vistrel scene.vis -R -o cut.tga " + options);
    EXPECT_EQ(last.status, 0);
    // That warning would mean that an earlier round had finished the picture, and this run would
    // have resumed nothing.
    EXPECT_THAT(last.err, testing::Not(testing::HasSubstr("already complete")));
    // Pixels are compared and not bytes, because a packet cut short by a stop is encoded
    // differently from one in an unbroken run.
    EXPECT_EQ(decode("cut.tga"), decode("whole.tga"));
}

INSTANTIATE_TEST_SUITE_P(Formats, Interrupted,
                         testing::Combine(testing::Values("16", "24", "32"), testing::Values("", " -u"),
                                          testing::Values("", " -v")));
}  // namespace
}  // namespace vistrel
