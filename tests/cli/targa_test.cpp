// The image files as other programs read them, and what becomes of a run whose file cannot be written.
#include "support/run.h"

namespace vistrel {
namespace {

// Nine columns, so that runs of the background go on from one row into the next.
const std::string SCENE =
    "viewpoint { from <0, 0, -5> at <0, 0, 0> angle 40 resolution 9, 7 }\n"
    "background <0.1, 0.2, 0.3> light <5, 5, -5>\n"
    "object { sphere <0.3, 0, 0>, 1.5 texture { surface { color <1, 0.4, 0.2> specular white, 0.6 } } }\n";

class Targa : public Workspace {};

TEST_F(Targa, EveryFormatHoldsTheSamePicture) {
    const Image picture = render(SCENE, "-u");
    // Five bits of each colour, as the decoder gives them.
    Image in_16_bits = picture;
    for (Pixel& pixel : in_16_bits.pixels) {
        for (int& component : pixel) component >>= 3;
    }

    for (const std::string bits : {"16", "24", "32"}) {
        for (const std::string compression : {"", " -u"}) {
            for (const std::string order : {"", " -v"}) {
                const std::string options = "-p " + bits + compression + order;
                const auto [status, out, err] = run(SCENE, options);
                EXPECT_EQ(status, 0) << options;
                EXPECT_EQ(decode(), bits == "16" ? in_16_bits : picture) << options;
            }
        }
    }
}

TEST_F(Targa, AFileThatCannotBeWrittenEndsTheRun) {
    const std::string full = "\nFATAL: Failed to write /dev/full: No space left on device\n";
    const struct {
        std::string options;
        std::string out, err;
    } cases[] = {
        {"-o /dev/full", BANNER, full},
        {"-o /dev/full -u", BANNER, full},
        {"-o /dev/full -b 1", BANNER, full},
        {"-o /dev/full -a -x 300 -y 300", BANNER, full},
        {"-o no/such/folder.tga", BANNER + "\nFATAL: Failed to open image file\n",
         "no/such/folder.tga: No such file or directory\n"},
        {"-o .", BANNER + "\nFATAL: Failed to open image file\n", ".: Is a directory\n"},
    };
    for (const auto& [options, out, err] : cases) {
        const Outcome outcome = run(SCENE, options);
        EXPECT_EQ(outcome.status, 1) << options;
        EXPECT_EQ(outcome.out, out) << options;
        EXPECT_EQ(outcome.err, err) << options;
    }
}

// Rows are written as they are finished, and no mode keeps more than three of them.
TEST_F(Targa, MemoryDoesNotGrowWithTheHeight) {
    write("scene.vis", SCENE);
    const auto peak_kilobytes = [&](const std::string& options) {
        const Outcome outcome = shell("exec /usr/bin/time -f %M -o peak vistrel scene.vis -x 16 " + options);
        EXPECT_EQ(outcome.status, 0) << options;
        return std::stol(read("peak"));
    };
    for (const std::string mode : {"", "-a", "-A", "-J -s 2"}) {
        const long short_image = peak_kilobytes(mode + " -y 10");
        const long tall_image = peak_kilobytes(mode + " -y 30000");
        // Even 3 bytes a pixel of the tall image would be 1.4 megabytes. Under the sanitizers the peak wanders
        // by some hundreds of kilobytes from one run to the next.
        EXPECT_LT(tall_image, short_image + 1000) << mode;
    }

    // Counting what a file holds reads it pixel by pixel.
    const long short_image = peak_kilobytes("-y 10");
    ASSERT_EQ(shell("exec vistrel scene.vis -x 16 -y 30000").status, 0);
    std::filesystem::resize_file(folder / "out.tga", std::filesystem::file_size(folder / "out.tga") / 2);
    EXPECT_LT(peak_kilobytes("-y 30000 -R"), short_image + 1000);
}

}  // namespace
}  // namespace vistrel
