/*
 * Runs shell commands in a temporary folder and turns what they leave there into values a test can
 * compare. A scene is written to a file, a forked shell sends its output to files named after its
 * process id, and finish() waits for that process and reads those files back. render() adds the
 * checks for a silent success, then has decode() convert the picture through a second program run
 * the same way. The polling loop in eventually() serves both the wait for a process and the wait
 * for a file to grow.
 */
#include "support/run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vistrel {

namespace fs = std::filesystem;

std::ostream& operator<<(std::ostream& out, const Image& image) {
    return out << image.width << 'x' << image.height << ' ' << testing::PrintToString(image.pixels);
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "status " << outcome.status << "\nout: " << testing::PrintToString(outcome.out)
               << "\nerr: " << testing::PrintToString(outcome.err);
}

int difference(const Pixel& a, const Pixel& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

int count_different(const Image& a, const Image& b, int tolerance) {
    int count = 0;
    // Each comparison adds 0 or 1; at() throws if b has fewer pixels than a.
    for (size_t i = 0; i < a.pixels.size(); ++i) count += difference(a.pixels[i], b.pixels.at(i)) > tolerance;
    return count;
}

bool eventually(const std::function<bool()>& condition, std::chrono::steady_clock::duration patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is tested before the first sleep, then about every millisecond. The deadline
    // is checked only between tests, so a slow condition can overrun it.
    for (; std::chrono::steady_clock::now() < deadline; usleep(1000)) {
        if (condition()) return true;
    }
    return false;
}

std::string repeat(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

Workspace::Workspace() {
    // mkdtemp replaces the six X's in place, so this needs a modifiable string, which then holds
    // the real path.
    std::string name = fs::temp_directory_path() / "vistrel-test-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) std::abort();
    folder = name;
}

Workspace::~Workspace() { fs::remove_all(folder); }

void Workspace::write(const std::string& name, const std::string& contents) const {
    // Removing first makes a new file instead of truncating the old one, so a process that still
    // has the old one open keeps its contents. A missing file is no error here.
    fs::remove(folder / name);
    std::ofstream(folder / name, std::ios::binary) << contents;
}

std::string Workspace::read(const std::string& name) const {
    std::ostringstream contents;
    // A file that cannot be opened reads as an empty string.
    contents << std::ifstream(folder / name, std::ios::binary).rdbuf();
    return contents.str();
}

bool Workspace::exists(const std::string& name) const { return fs::exists(folder / name); }

pid_t Workspace::start(const std::string& command) const {
    // A sanitizer's own exit status must not pass for one of the program's.
    const std::string script = "cd '" + folder.string() + "' && exec </dev/null >.out$$ 2>.err$$\n" +
                               "PATH='" VISTREL_BINARY_DIR "':$PATH\n" +
                               "export ASAN_OPTIONS=exitcode=99 UBSAN_OPTIONS=exitcode=99\n" + command;
    // The shell's $$ equals the id that fork returns here, since execl keeps the process id. That
    // is how finish() finds .out and .err.
    const pid_t process = fork();
    if (process == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), nullptr);
        // Reached only if execl fails; _exit keeps the child from running the test program's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    return process;
}

Outcome Workspace::finish(pid_t process, std::chrono::steady_clock::duration patience) const {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the process runs and its id once it has been reaped,
    // which can happen only once.
    if (!eventually([&] { return waitpid(process, &status, WNOHANG) == process; }, patience)) {
        ADD_FAILURE() << "process " << process << " did not end, and was killed";
        kill(process, SIGKILL);
        // Blocks until the killed process is reaped, and fills in the status used below.
        waitpid(process, &status, 0);
    }
    const std::string id = std::to_string(process);
    // An exit with 1 gives 1; a death by SIGKILL gives -9.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), read(".out" + id), read(".err" + id)};
}

Outcome Workspace::run(const std::string& scene, const std::string& options) const {
    write("scene.vis", scene);
    return shell("exec vistrel scene.vis " + options);
}

Image Workspace::render(const std::string& scene, const std::string& options) const {
    const auto [status, out, err] = run(scene, "-p 24 " + options);
    EXPECT_EQ(status, 0) << scene;
    // The banner may come on either stream, but nothing else may. Cutting at 500 characters keeps
    // a failure readable, and text that long differs from the banner anyway.
    EXPECT_EQ(out.substr(0, 500) + err.substr(0, 500), BANNER) << scene;
    return decode();
}

Image Workspace::decode(const std::string& name) const {
    const Outcome decoded = shell("exec tgatoppm " + name);
    EXPECT_EQ(decoded.status, 0) << decoded.err;

    Image image;
    std::istringstream in(decoded.out);
    std::string format;
    // After the greatest component value comes a single whitespace byte, which get() consumes;
    // left in, it would shift every component by one.
    int white = 0;
    (in >> format >> image.width >> image.height >> white).get();
    image.pixels.resize(static_cast<size_t>(image.width * image.height));
    // Braces evaluate from left to right, so the three reads stay in file order. Data that ends
    // early shows up as -1.
    for (Pixel& pixel : image.pixels) pixel = {in.get(), in.get(), in.get()};
    return image;
}

void Workspace::await_file(const std::string& name, size_t size) const {
    // exists() must come first, as file_size throws for a missing file.
    ASSERT_TRUE(eventually([&] { return exists(name) && fs::file_size(folder / name) >= size; }))
        << name << " never grew to " << size << " bytes";
}

}  // namespace vistrel
