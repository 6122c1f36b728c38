// Whole runs of the programs, each test in a folder of its own.
#pragma once

#include <gmock/gmock.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vistrel {

using Pixel = std::array<int, 3>;

// As netpbm decodes it: the top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    const Pixel& at(int column, int row) const { return pixels.at(static_cast<size_t>(row * width + column)); }
    bool operator==(const Image&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Image& image);

// The greatest difference in any component.
int difference(const Pixel& a, const Pixel& b);
int count_different(const Image& a, const Image& b, int tolerance = 0);

struct Outcome {
    int status;  // negative for a death by that signal
    std::string out, err;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

inline const std::string BANNER = "Vistrel v1.4\n";

// Time enough for a program that has been told to stop, or that has a tiny image to render.
inline constexpr std::chrono::seconds PROMPTLY{20};

class Workspace : public testing::Test {
protected:
    Workspace();
    ~Workspace() override;

    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

    // Shell commands run in the folder with no input, and find both programs on their path. Put `exec` before
    // a program that is to get signals.
    pid_t start(const std::string& command) const;
    // A process that is still there after that time is killed, and the test fails.
    Outcome finish(pid_t process, std::chrono::steady_clock::duration patience = std::chrono::minutes(2)) const;
    Outcome shell(const std::string& command) const { return finish(start(command)); }

    // Writes the scene to scene.vis and renders that.
    Outcome run(const std::string& scene, const std::string& options = "") const;

    // The same in 24 bits, for a run that must succeed without a word.
    Image render(const std::string& scene, const std::string& options = "") const;

    Image decode(const std::string& name = "out.tga") const;

    // Waits until the file has at least this many bytes.
    void await_file(const std::string& name, size_t size) const;

    std::filesystem::path folder;
};

// Whether it comes true within half a minute, or the time given.
bool eventually(const std::function<bool()>& condition,
                std::chrono::steady_clock::duration patience = std::chrono::seconds(30));

std::string repeat(const std::string& text, int count);

}  // namespace vistrel
