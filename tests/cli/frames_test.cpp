// The frame loop as a user meets it: which files an animation writes, what the summary says, how a run stops.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <sstream>

#include "support/run.h"

namespace vistrel {
namespace {

// It ends with a line break so that a test can append its own statements directly.
const std::string BALL = "light <1, 1, -3>\nobject { sphere <0, 0, 3>, 1 }\n";

// Only the folder itself is searched, not those below it. The names are sorted because a directory
// is listed in no fixed order, and the tests compare whole lists.
std::vector<std::string> pictures_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tga") names.push_back(entry.path().filename());
    }
    std::ranges::sort(names);
    return names;
}

using Frames = Workspace;

TEST_F(Frames, TotalFramesNMakesNPlusOnePicturesNamedFromTheBase) {
    // Frames count from 0 to the total, both included, and the scene's outfile wins over -o.
    EXPECT_EQ(run(BALL + "outfile anim\ntotal_frames 2", "-x 2 -y 2 -o other.tga"), (Outcome{0, BANNER, ""}));
    EXPECT_EQ(pictures_in(folder), (std::vector<std::string>{"anim000.tga", "anim001.tga", "anim002.tga"}));
}

TEST_F(Frames, WithoutAFrameCountThereIsOnePicture) {
    // A start and an end alone do not make an animation: the name from -o is used as it is,
    // without a number.
    EXPECT_EQ(run(BALL + "start_frame 3\nend_frame 4", "-x 2 -y 2 -o one.tga"), (Outcome{0, BANNER, ""}));
    EXPECT_EQ(pictures_in(folder), (std::vector<std::string>{"one.tga"}));
}

TEST_F(Frames, TheLastFrameNumberEndsTheRun) {
    // A frame counter that wrapped would never get past the end.
    write("scene.vis", BALL + "outfile f\ntotal_frames 32767\nstart_frame 32766\nend_frame 32767");
    // A run that never ends is stopped after a minute with a status other than 0, so it fails here
    // and does not hang the suite.
    EXPECT_EQ(shell("exec timeout 60 vistrel scene.vis -x 2 -y 2"), (Outcome{0, BANNER, ""}));
    // Three digits are the least width, not the most: 32767, the largest signed 16-bit number, is
    // written in full.
    EXPECT_EQ(pictures_in(folder), (std::vector<std::string>{"f32766.tga", "f32767.tga"}));
}

TEST_F(Frames, NegativeFramesKeepTheirSign) {
    EXPECT_EQ(run(BALL + "outfile f\ntotal_frames 1\nstart_frame -5\nend_frame -5", "-x 2 -y 2"),
              (Outcome{0, BANNER, ""}));
    // The sign takes one of the three places, so -5 becomes -05.
    EXPECT_EQ(pictures_in(folder), (std::vector<std::string>{"f-05.tga"}));
}

TEST_F(Frames, AStartAfterTheEndRendersNothingAndSaysNothing) {
    // The option -t 1 asks for the summary, so its absence shows that no frame was begun.
    EXPECT_EQ(run(BALL + "start_frame 5\nend_frame 2", "-x 2 -y 2 -t 1"), (Outcome{0, BANNER, ""}));
    EXPECT_TRUE(pictures_in(folder).empty());
}

TEST_F(Frames, ABaseNameThatWillNotDoIsMendedOnce) {
    // Two frames are rendered but the message is expected once, so the name must stay mended after
    // the first.
    EXPECT_EQ(run(BALL + "outfile \"\"\ntotal_frames 1", "-x 2 -y 2"),
              (Outcome{0, BANNER, "Zero length outfile name, resetting to 'out'\n"}));
    EXPECT_EQ(pictures_in(folder), (std::vector<std::string>{"out000.tga", "out001.tga"}));

    // The pictures of the first half would otherwise turn up in the second listing.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    // 120 characters, three digits and the four of ".tga" make 127, the longest output name that
    // is accepted. The four letters of "long" are what must be cut.
    const std::string base(120, 'b');
    EXPECT_EQ(run(BALL + "outfile \"" + base + "long\"\ntotal_frames 1", "-x 2 -y 2"),
              (Outcome{0, BANNER, "Output file name too long, truncating to: '" + base + "'\n"}));
    EXPECT_EQ(pictures_in(folder), (std::vector<std::string>{base + "000.tga", base + "001.tga"}));
}

TEST_F(Frames, ObjectsBeyondTheTableAreDiscarded) {
    const Outcome outcome =
        run(BALL + "object { sphere <1, 0, 3>, 1 }\nobject { sphere <2, 0, 3>, 1 }", "-x 2 -y 2 -M 2 -t 1");
    // The ball and the second sphere fill the table of two. Losing the third is only a warning,
    // and the frame is still rendered.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "Discarding object: 2\n");
    EXPECT_THAT(outcome.out, testing::HasSubstr("Primitives = 2, Lights = 1, Slabs = 0\n"));
}

// The clock and the free memory are not the test's to know.
std::string without_times(const std::string& said) {
    constexpr size_t FIELD = 27, WIDTH = 8;  // where "%-8ld" puts the seconds
    std::istringstream in(said);
    std::string masked;
    // Each line gets its line break back, so text that ended without one gains it.
    for (std::string line; std::getline(in, line);) {
        for (const std::string memory : {"Free memory ", "Remaining memory "}) {
            if (line.starts_with(memory)) line = memory + "T";
        }
        // The label is padded to 27 columns, as in "preprocess time" and 12 spaces, and the number
        // fills the next 8. The mask keeps that width, so the expected text still checks the
        // layout. The length test keeps the replacement inside the line.
        if (line.ends_with(" seconds") && line.size() > FIELD + WIDTH) line.replace(FIELD, WIDTH, "T       ");
        masked += line + "\n";
    }
    return masked;
}

// Already in the masked form that without_times gives, so compare it only with masked output.
const std::string TIMES =
    "preprocess time            T        seconds\n"
    "tracing time               T        seconds\n";
// One eye ray for each of the 4 by 3 pixels.
const std::string BALL_RAYS =
    "number of eye rays cast:   12      \n"
    "number of shadow rays:     0       \n";

TEST_F(Frames, TheSummaryComesOnTheFirstAndLastFramesAndTheStatisticsOnEach) {
    // The eye is inside the ball, so every ray hits it, and there is no light to test.
    const std::string scene = "object { sphere <0, 0, 0>, 10 }\ntotal_frames 2\nfile_flush 7";
    // The shade flags are printed in hexadecimal: 1f is 31, the five lowest bits set.
    const std::string summary =
        "Primitives = 1, Lights = 0, Slabs = 0\n"
        "Resolution = 4x3, Aspect ratio = 1, Shade Flags = 1f\n";
    const std::string statistics = TIMES + BALL_RAYS + "Remaining memory T\n";
    const Outcome outcome = run(scene, "-x 4 -y 3 -t 1");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // The total of 2 makes three frames. Frame 1 adds nothing but its statistics, which is why
    // they stand twice in a row before the summary of frame 2.
    EXPECT_EQ(without_times(outcome.out),
              BANNER + "Inputfile  = \"scene.vis\", Outputfile = \"out000.tga\", Flush every 7 pixels\n" + summary +
                  "Frame 0 (in [0, 2], out of 2 total frames)\nFree memory T\n" + statistics + statistics +
                  "Inputfile  = \"scene.vis\", Outputfile = \"out002.tga\", Flush every 7 pixels\n" + summary +
                  "Frame 2 (in [0, 2], out of 2 total frames)\nFree memory T\n" + statistics);
}

TEST_F(Frames, TheQueueAverageIsZeroWhenNoRayWalkedTheHierarchy) {
    // No ray is traced at all: each one is dithered away.
    const Outcome outcome = run("bounding_slab <1, 0, 0>\nobject { sphere <0, 0, 0>, 10 }", "-x 4 -y 3 -t 1 -D 0");
    // The eye rays are counted although they are dithered away, but none reaches the queue, so the
    // average has no rays to divide by and must still print as 0. The slab is needed for the queue
    // lines to appear at all.
    EXPECT_EQ(without_times(outcome.out), BANNER +
                                              "Inputfile  = \"scene.vis\", Outputfile = \"out.tga\"\n"
                                              "Primitives = 1, Lights = 0, Slabs = 1\n"
                                              "Resolution = 4x3, Aspect ratio = 1, Shade Flags = 1f\n"
                                              "Free memory T\n" +
                                              TIMES + BALL_RAYS +
                                              "number of queue inserts:   0       \n"
                                              "number of queue resets:    0       \n"
                                              "avg number of queues/ray:  0       \n"
                                              "max queue size:            0       \n"
                                              "number of bound checks:    0       \n"
                                              "number of bound queued:    0       \n"
                                              "Remaining memory T\n");
}

TEST_F(Frames, ScanConversionGivesOnlyTheTimesAndTheMemory) {
    // Unlike ray tracing, scan conversion starts with the shade flags at 0, and it has no ray
    // counts to report.
    const Outcome outcome = run("object { sphere <0, 0, 0>, 10 }", "-x 4 -y 3 -t 1 -S");
    EXPECT_EQ(without_times(outcome.out), BANNER +
                                              "Inputfile  = \"scene.vis\", Outputfile = \"out.tga\"\n"
                                              "Primitives = 1, Lights = 0, Slabs = 0\n"
                                              "Resolution = 4x3, Aspect ratio = 1, Shade Flags = 0\n"
                                              "Free memory T\n" +
                                              TIMES + "Remaining memory T\n");
}

TEST_F(Frames, ScanConversionCountsItsObjectsAndSkipsTheHierarchysNodes) {
    // At -t 2 each object's index is written after a carriage return, over the one before. Two
    // spheres give 0 and 1.
    const std::string scene = "bounding_slab <1, 0, 0>\nobject { sphere <0, 0, 3>, 1 }\nobject { sphere <1, 0, 3>, 1 }";
    // Without shadows or mirrors there is no hierarchy to skip.
    EXPECT_THAT(run(scene, "-x 4 -y 3 -t 2 -S").out,
                testing::AllOf(testing::StartsWith(BANNER + "Initializing Z-buffer, S-buffer\n"),
                               testing::HasSubstr("\r0 \r1 preprocess time")));
    // The flag brings in the hierarchy, whose root takes the third place in the table, index 2. It
    // has no surface to draw and is reported as skipped.
    EXPECT_THAT(run(scene, "-x 4 -y 3 -t 2 -S -q 1").out,
                testing::HasSubstr("\r0 \r1 \r2 Skipping object type: 18\npreprocess time"));
    // The skip is reported at level 2, not at level 1.
    EXPECT_THAT(run(scene, "-x 4 -y 3 -t 1 -S -q 1").out, testing::Not(testing::HasSubstr("Skipping")));
}

// Each frame frees what the one before made: copies, their bounds and textures, and the slab hierarchy.
TEST_F(Frames, MemoryDoesNotGrowFromFrameToFrame) {
    std::string scene =
        "bounding_slab <1, 0, 0>\nbounding_slab <0, 1, 0>\nlight <1, 1, -3>\n"
        "define shiny texture { surface { color red specular white, 0.5 } }\n"
        "define bead object { sphere <0, 0, 0>, 0.1 shiny bounds object { sphere <0, 0, 0>, 0.2 } }\n";
    // The beads form a grid of 20 columns and 15 rows. The division i / 20 is between integers and
    // gives the row: bead 25 is in column 5 of row 1, at x = -0.5 and y = -0.65.
    for (int i = 0; i < 300; ++i) {
        scene += "bead { translate <" + std::to_string(i % 20 * 0.1 - 1) + ", " + std::to_string(i / 20 * 0.1 - 0.75) +
                 ", 3> }\n";
    }
    // The most memory the run ever held, in kilobytes.
    const auto peak = [&](int frames) {
        write("scene.vis", scene + "total_frames " + std::to_string(frames));
        // Under the address sanitizer, freed memory would otherwise wait in quarantine.
        const pid_t process = start(
            "ASAN_OPTIONS=$ASAN_OPTIONS:quarantine_size_mb=0:thread_local_quarantine_size_kb=0 exec vistrel scene.vis "
            "-x 4 -y 4");
        int status = 0;
        rusage usage{};
        // With WNOHANG the call returns 0 while the run goes on, so it can be polled against a
        // deadline. The call that succeeds also reaps the process and fills in its usage, so there
        // must be no second wait after it.
        const bool ended = eventually([&] { return wait4(process, &status, WNOHANG, &usage) == process; }, PROMPTLY);
        if (!ended) {
            // A run past the deadline is killed, and the blocking wait then reaps it.
            kill(process, SIGKILL);
            wait4(process, &status, 0, &usage);
        }
        // The raw status is 0 only for a normal exit with code 0; death by a signal gives another
        // value.
        EXPECT_TRUE(ended && status == 0) << status;
        return usage.ru_maxrss;
    };
    // Taking the difference cancels what the program and the scene cost once. The runs have 61 and
    // 2 frames, so 59 more frames may add less than 1024 kilobytes, about 17 a frame. Losing some
    // 60 bytes for each of the 300 beads in every frame would already fail.
    EXPECT_LT(peak(60) - peak(1), 1024);
}

TEST_F(Frames, CtrlBreakEndsTheRunAfterThatFrameWithStatusZero) {
    // A frame of many seconds, which the signal cuts short.
    write("scene.vis", BALL + "total_frames 3");
    const pid_t process = start("exec vistrel scene.vis -x 4000 -y 4000 -t 1");
    // The signal must come after tracing has begun, or there would be no partial frame to end.
    await_file("out000.tga", 1000);
    kill(process, SIGINT);
    const Outcome outcome = finish(process);
    // Status 0 shows that the program handled the signal and ended by itself.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_THAT(outcome.out, testing::HasSubstr("number of eye rays cast:"));
    // Undisturbed, a total of 3 would leave four pictures.
    EXPECT_EQ(pictures_in(folder), (std::vector<std::string>{"out000.tga"}));
}

}  // namespace
}  // namespace vistrel
