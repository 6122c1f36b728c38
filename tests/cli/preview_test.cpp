/*
 * Runs the program with its preview on and checks the messages, the exit status, the files and
 * what the screen shows. Without a usable display the run has to go on and write the same image.
 * With one, the fixture starts a virtual X server, whose number goes through the file "display"
 * into every later shell command; the tests then start the program, wait for its window, act on it
 * and reap the program before the next case.
 */
#include <sys/wait.h>

#include <csignal>

#include "support/run.h"

namespace vistrel {
namespace {

// Without symmetry, and on black: the scan converter shows only what it draws.
const std::string SCENE = R"(
    viewpoint { from <0, 0, -6> at <0, 0, 0> up <0, 1, 0> angle 45 aspect 1.5 }
    light <-10, 10, -20>
    object { sphere <-1.5, -1, 0>, 2 texture { surface { ambient <1, 0.4, 0>, 0.2 diffuse <1, 0.4, 0>, 0.8 } } }
    object { sphere <2, 1, 1>, 2.5 texture { surface { ambient <0.3, 0.7, 1>, 0.2 diffuse <0.3, 0.7, 1>, 0.8 } } }
)";

using NoDisplay = Workspace;

TEST_F(NoDisplay, IsMentionedOnceAndNeitherChangesTheImageNorWaits) {
    ASSERT_EQ(run(SCENE + "total_frames 1", "-x 40 -y 30").status, 0);
    const std::string expected = read("out001.tga");

    for (const std::string display : {"", ":32000"}) {
        // The old file is removed first, so the comparison below cannot be met by what the run
        // without a preview wrote.
        const auto [status, out, err] = shell("rm out001.tga; unset WAYLAND_DISPLAY; export DISPLAY=" + display +
                                              "; exec vistrel scene.vis -x 40 -y 30 -V 2 -W");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(err, "No display for the preview: rendering without it\n");
        EXPECT_EQ(read("out001.tga"), expected);
    }
}

#ifdef VISTREL_HAS_SDL2

// The top three, three and two bits, as levels of 63 that are then spread over 255.
Image in_preview_colors(const Image& image, int zoom) {
    Image shown{zoom * image.width, zoom * image.height, {}};
    for (int row = 0; row < shown.height; ++row) {
        for (int column = 0; column < shown.width; ++column) {
            // Dividing by zoom repeats each pixel of the image in a square of zoom by zoom on the
            // screen.
            const auto [red, green, blue] = image.at(column / zoom, row / zoom);
            // Red 200 gives 200 / 32 = 6, 6 * 8 = 48 and 48 * 255 / 63 = 194; red 255 reaches just
            // 226. Multiplying by 255 has to come before dividing by 63, or integer division would
            // leave 0.
            shown.pixels.push_back({red / 32 * 8 * 255 / 63, green / 32 * 8 * 255 / 63, blue / 64 * 16 * 255 / 63});
        }
    }
    return shown;
}

class Window : public Workspace {
protected:
    void SetUp() override {
        // Xvfb picks a free display number and writes it to descriptor 3; the newline that ends it
        // shows that the number is complete. With -noreset the server does not start afresh when
        // the last window of a case closes.
        server_ = start("exec Xvfb -displayfd 3 -noreset -screen 0 800x600x24 3>display");
        ASSERT_TRUE(eventually([&] { return read("display").ends_with('\n'); })) << "Xvfb did not start";
        write("scene.vis", SCENE);
    }

    // A program that is still running goes down with the server.
    void TearDown() override {
        kill(server_, SIGTERM);
        finish(server_, PROMPTLY);
    }

    void start_preview(const std::string& options) {
        // A failed ASSERT leaves just this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        program = start(ON_SERVER + "exec vistrel scene.vis -p 24 " + options);
        ASSERT_TRUE(eventually([&] { return on_window("test -n \"$window\"") == 0; })) << "no window appeared";
    }

    // Through the server's keyboard, as a person types. A key sent to the window itself goes up in a message of its
    // own, which fails when the key going down has closed the window; the key then stays down for the next program.
    static std::string typing(const std::string& key) { return "xdotool windowfocus $window && xdotool key " + key; }

    // The window is looked up anew for each command, since every case has another one; $window is
    // empty while there is none.
    int on_window(const std::string& command) const {
        return shell(ON_SERVER + "window=$(xdotool search --onlyvisible --name Vistrel); " + command).status;
    }

    bool window_shows(const Image& expected) const {
        if (on_window("xwd -id $window | xwdtopnm | ppmtotga -rgb >shot.tga") != 0) return false;
        const Image shot = decode("shot.tga");
        return shot.width == expected.width && shot.height == expected.height &&
               count_different(shot, expected, 1) == 0;
    }

    void expect_quiet_end() const {
        const auto [status, out, err] = finish(program, PROMPTLY);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(err, "");
    }

    pid_t program = 0;

private:
    static inline const std::string ON_SERVER = "export DISPLAY=:$(cat display); ";
    pid_t server_ = 0;
};

TEST_F(Window, ShowsTheImageUntilAKeyIsPressed) {
    const struct {
        std::string options;
        int zoom;
    } cases[] = {
        {"-V 1 -x 320 -y 200", 2},
        {"-V 1 -x 320 -y 200 -S", 2},
        {"-V 2 -x 640 -y 480 -v", 1},
        {"-V 2 -x 640 -y 480 -S", 1},
    };
    for (const auto& [options, zoom] : cases) {
        SCOPED_TRACE(options);
        // The reference is rendered with the same options but ends in -V 0, which overrides the
        // earlier -V. Its out.tga is kept to compare with the file written under the preview.
        const Image expected = in_preview_colors(render(SCENE, options + " -V 0"), zoom);
        const std::string file = read("out.tga");

        ASSERT_NO_FATAL_FAILURE(start_preview(options + " -W -o previewed.tga"));
        on_window(typing("shift"));
        ASSERT_TRUE(eventually([&] { return window_shows(expected); }));
        // A result of 0 means that the program still runs after Shift and a finished picture, and
        // leaves it to be reaped later.
        ASSERT_EQ(waitpid(program, nullptr, WNOHANG), 0);
        on_window(typing("F1"));
        expect_quiet_end();
        EXPECT_TRUE(read("previewed.tga") == file);
    }
}

TEST_F(Window, StopsAnAnimationAndItsWait) {
    const struct {
        std::string options, action;
    } cases[] = {
        {"-Q", typing("q")},
        {"-W", "xdotool windowclose $window"},
        {"-W", "kill -INT $(xdotool getwindowpid $window)"},
    };
    write("scene.vis", SCENE + "total_frames 1");
    for (const auto& [options, action] : cases) {
        SCOPED_TRACE(action);
        ASSERT_NO_FATAL_FAILURE(start_preview("-V 2 -J -s 1000 " + options));
        on_window(action);
        expect_quiet_end();
        // Frame 0 was written and frame 1 was not, so the run ended in between.
        EXPECT_TRUE(exists("out000.tga"));
        EXPECT_FALSE(exists("out001.tga"));
    }
}

#endif

}  // namespace
}  // namespace vistrel
