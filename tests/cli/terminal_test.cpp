/*
 * Runs the program on a pseudo-terminal and checks how it treats the settings and the keys typed
 * there. The fixture holds both ends: keys are written to one, and settings are read from the
 * other and compared with those noted before any program started. Each test starts a command,
 * usually waits until its image file has grown far enough, then types a key or sends a signal and
 * looks at the exit status and the settings.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <tuple>

#include "support/run.h"

namespace vistrel {
namespace {

const std::string SCENE = "background <0.3, 0.55, 0.8> light <0, 9, 0> object { sphere <0, 0, -50>, 1 }";

// Both make the same picture, but the second takes minutes.
const std::string QUICK_RUN = "vistrel scene.vis -x 300 -y 300 -u";
const std::string SLOW_RUN = QUICK_RUN + " -J -s 30000 -b 1";

class Terminal : public Workspace {
protected:
    void SetUp() override {
        // The other end can be opened only after both calls have succeeded.
        ASSERT_TRUE(grantpt(keyboard_) == 0 && unlockpt(keyboard_) == 0);
        // Held open, so that the settings outlive the program.
        line_ = open(ptsname(keyboard_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        at_first_ = settings();
        write("scene.vis", SCENE);
    }

    void TearDown() override {
        close(line_);
        close(keyboard_);
    }

    // In a shell that has the terminal for its own, and no display.
    pid_t start_on_terminal(const std::string& command) const {
        // An image left by an earlier run would end the wait for pixels too soon.
        std::filesystem::remove(folder / "out.tga");
        // With -c the new session takes its standard input as controlling terminal, so that Ctrl-C
        // and Ctrl-Z typed there become signals. The command stands in single quotes and must
        // contain none.
        return start("unset DISPLAY WAYLAND_DISPLAY; exec setsid -c sh -c '" + command + "' <" + ptsname(keyboard_));
    }

    void type(const std::string& keys) const {
        ASSERT_EQ(::write(keyboard_, keys.data(), keys.size()), std::ssize(keys));
    }

    // A Targa header takes 18 bytes, so 40 reach into the pixels.
    void await_pixels() const { await_file("out.tga", 40); }
    bool echoes() const { return (std::get<0>(settings()) & ECHO) != 0; }
    bool is_as_before() const { return settings() == at_first_; }

private:
    using Settings = std::tuple<tcflag_t, tcflag_t, tcflag_t, std::string>;

    Settings settings() const {
        termios now{};
        tcgetattr(line_, &now);
        return {now.c_lflag, now.c_iflag, now.c_oflag, std::string(std::begin(now.c_cc), std::end(now.c_cc))};
    }

    int keyboard_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    int line_ = -1;
    Settings at_first_;
};

TEST_F(Terminal, AKeyStopsTheRunAndTheImageResumes) {
    ASSERT_EQ(shell(QUICK_RUN + " -o whole.tga").status, 0);

    const pid_t program = start_on_terminal("exec " + SLOW_RUN + " -Q");
    await_pixels();
    EXPECT_FALSE(echoes());
    // An arrow key sends three bytes for one press.
    type("\x1B[A");
    EXPECT_EQ(finish(program, PROMPTLY).status, 0);
    EXPECT_TRUE(is_as_before());
    EXPECT_LT(read("out.tga").size(), read("whole.tga").size());

    ASSERT_EQ(shell(QUICK_RUN + " -R").status, 0);
    EXPECT_TRUE(read("out.tga") == read("whole.tga"));
}

// Signal 0 lets the run end by itself; a negative status names the signal that ended it.
TEST_F(Terminal, IsPutBackOnEveryWayOut) {
    const struct {
        std::string command;
        int signal, status;
    } cases[] = {
        {QUICK_RUN, 0, 0},           {QUICK_RUN + " -o no/such/folder.tga", 0, 1},
        {SLOW_RUN, SIGINT, 0},       {SLOW_RUN, SIGTERM, -SIGTERM},
        {SLOW_RUN, SIGHUP, -SIGHUP},
    };
    for (const auto& [command, signal, status] : cases) {
        const pid_t program = start_on_terminal("exec " + command + " -Q");
        if (signal != 0) {
            await_pixels();
            kill(program, signal);
        }
        EXPECT_EQ(finish(program, PROMPTLY).status, status) << command;
        ASSERT_TRUE(is_as_before()) << command << ", signal " << signal;
    }
}

TEST_F(Terminal, IsLeftAloneUnlessAKeyIsWanted) {
    const pid_t program = start_on_terminal("exec " + SLOW_RUN + " -V 1");
    await_pixels();
    EXPECT_TRUE(is_as_before());
    type("\x03");
    EXPECT_EQ(finish(program, PROMPTLY).status, 0);
}

TEST_F(Terminal, TheWaitEndsOnAKeyOrOnCtrlC) {
    for (const std::string key : {"x", "\x03"}) {
        const pid_t program = start_on_terminal("exec " + QUICK_RUN + " -V 1 -W");
        // All 300 * 300 pixels at two bytes each, 180000 bytes, so that only the wait for a key
        // can still hold the program.
        await_file("out.tga", size_t{300} * 300 * 2);
        usleep(100'000);
        ASSERT_EQ(waitpid(program, nullptr, WNOHANG), 0);
        type(key);
        EXPECT_EQ(finish(program, PROMPTLY).status, 0);
        EXPECT_TRUE(is_as_before());
    }
}

TEST_F(Terminal, IsGivenBackWhileSuspendedAndTakenAgainAfter) {
    // Under set -m the run is a job of its own: Ctrl-Z stops it alone, and the shell goes on to
    // write the file and waits in read until the newline lets fg resume the run.
    const pid_t jobs = start_on_terminal("set -m; " + SLOW_RUN + " -Q; echo >suspended; read line; fg");
    await_pixels();
    type("\x1A");
    await_file("suspended", 1);
    EXPECT_TRUE(is_as_before());
    type("\n");
    EXPECT_TRUE(eventually([&] { return !echoes(); }));
    type("q");
    EXPECT_EQ(finish(jobs, PROMPTLY).status, 0);
    EXPECT_TRUE(is_as_before());
}

TEST_F(Terminal, ABackgroundJobIsNotStoppedAndTakesNoKeys) {
    // Typed ahead, the line must still be there for head once the job has ended.
    type("meant for the shell\n");
    const auto [status, out, err] =
        finish(start_on_terminal("set -m; " + QUICK_RUN + " -Q -V 1 -W & wait $! && head -1"), PROMPTLY);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, BANNER + "meant for the shell\n");
    EXPECT_TRUE(is_as_before());
}

}  // namespace
}  // namespace vistrel
