#include "image/picture.h"

#include "expr/eval.h"
#include "support/run.h"

namespace vistrel {
namespace {

constexpr int WIDTH = 7;
constexpr int HEIGHT = 5;

// Few enough colours for a colour map, and some pixels alike at the ends of rows, for runs.
Image source_picture() {
    Image image{WIDTH, HEIGHT, {}};
    for (int row = 0; row < HEIGHT; ++row) {
        for (int column = 0; column < WIDTH; ++column) {
            const bool in_run = row < 2 && (column < 3 || column >= WIDTH - 2);
            image.pixels.push_back(in_run ? Pixel{200, 100, 50}
                                          : Pixel{column * 37, row * 51, (column * row * 13 + 5) % 256});
        }
    }
    return image;
}

std::string as_ppm(const Image& image) {
    std::string ppm = "P3\n" + std::to_string(image.width) + ' ' + std::to_string(image.height) + "\n255\n";
    for (const Pixel& pixel : image.pixels) {
        for (const int component : pixel) ppm += std::to_string(component) + ' ';
    }
    return ppm + '\n';
}

class PictureFile : public Workspace {
protected:
    // The picture as the image map sees it at the centre of each pixel, in the order in which the file stores them.
    Image through_planar_map(const std::string& name) const {
        const Expr map = make_function3_node(TOK_PLANAR_IMAGEMAP, make_image_node((folder / name).string()),
                                             make_node(TOK_P), nullptr);
        Image seen{WIDTH, HEIGHT, {}};
        for (int row = 0; row < HEIGHT; ++row) {
            for (int column = 0; column < WIDTH; ++column) {
                const EvalContext context{.P = {(column + 0.5) / WIDTH, 0, (row + 0.5) / HEIGHT}};
                const Vector color = 255 * *eval_vector(&context, *map);
                seen.pixels.push_back({static_cast<int>(std::lround(color.x)), static_cast<int>(std::lround(color.y)),
                                       static_cast<int>(std::lround(color.z))});
            }
        }
        return seen;
    }

    bool stored_top_row_first(const std::string& name) const { return (read(name).at(17) & 0x20) != 0; }
};

TEST_F(PictureFile, ComesBackPixelForPixelInEveryLayoutOfTheWriter) {
    const Image source = source_picture();
    write("source.ppm", as_ppm(source));
    for (const std::string options : {"-rgb -norle", "-rgb", "-cmap -norle", "-cmap"}) {
        ASSERT_EQ(shell("ppmtotga " + options + " source.ppm > picture.tga").status, 0) << options;
        Image expected = source;
        if (!stored_top_row_first("picture.tga")) {
            for (int row = 0; row < HEIGHT; ++row) {
                std::copy_n(&source.pixels[static_cast<size_t>((HEIGHT - 1 - row) * WIDTH)], WIDTH,
                            &expected.pixels[static_cast<size_t>(row * WIDTH)]);
            }
        }
        EXPECT_EQ(through_planar_map("picture.tga"), expected) << options;
    }
}

// The little-endian fields of a header, and what follows it.
std::string targa(int type, int width, int height, int bits, const std::string& rest = "", int map_length = 0,
                  int map_bits = 0, int id_length = 0) {
    std::string header(18, '\0');
    const auto put = [&](size_t offset, int value) {
        header[offset] = static_cast<char>(value & 0xFF);
        header[offset + 1] = static_cast<char>(value >> 8 & 0xFF);
    };
    header[0] = static_cast<char>(id_length);
    header[1] = map_length > 0 ? 1 : 0;
    header[2] = static_cast<char>(type);
    put(5, map_length);
    header[7] = static_cast<char>(map_bits);
    put(12, width);
    put(14, height);
    header[16] = static_cast<char>(bits);
    return header + rest;
}

TEST_F(PictureFile, ReadsWhatTheWriterDoesNotMake) {
    // Rows in the order stored, whichever the file says is first; fifteen-bit map entries in two bytes; a run packet
    // that goes on into the next row, and one that ends beyond the last pixel; and a colour map in a true-colour
    // file, which is passed over.
    std::string top_first = targa(2, 1, 2, 24, "abcxyz");
    top_first[17] = 0x20;
    write("top_first.tga", top_first);
    write("fifteen.tga", targa(1, 2, 1, 8, std::string("\x00\x7C\xE0\x03\x01\x00", 6), 2, 15));
    write("across.tga", targa(10, 2, 2, 24, std::string("\x82xyz\x00uvw", 8)));
    write("overrun.tga", targa(10, 2, 1, 24, std::string("\x85\x01\x02\x03", 4)));
    write("passed.tga", targa(2, 1, 1, 24, std::string("\x09\x09\x09\x04\x05\x06", 6), 1, 24));
    EXPECT_EQ(read_tga_image((folder / "top_first.tga").string()).pixels,
              std::vector<uint8_t>({'a', 'b', 'c', 'x', 'y', 'z'}));
    const Picture fifteen = read_tga_image((folder / "fifteen.tga").string());
    EXPECT_EQ(color_at(fifteen, 0, 0), Vector(0, 248 / 255.0, 0));
    EXPECT_EQ(color_at(fifteen, 1, 0), Vector(248 / 255.0, 0, 0));
    EXPECT_EQ(read_tga_image((folder / "across.tga").string()).pixels,
              std::vector<uint8_t>({'x', 'y', 'z', 'x', 'y', 'z', 'x', 'y', 'z', 'u', 'v', 'w'}));
    const Picture overrun = read_tga_image((folder / "overrun.tga").string());
    EXPECT_EQ(overrun.pixels, std::vector<uint8_t>({1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(color_at(read_tga_image((folder / "passed.tga").string()), 0, 0),
              Vector(6 / 255.0, 5 / 255.0, 4 / 255.0));
}

// The program itself: a picture that cannot be read ends the run before anything is traced.
TEST_F(PictureFile, RefusesWhatItCannotReadWithAReason) {
    // More pixels than any machine holds. The reader must meet the end of the file before it asks for them.
    const int most = 0xFFFF;
    struct Case {
        std::string contents;
        std::string message;
    };
    const Case cases[] = {
        {"short", "ERROR: reading first line of bad.tga\n"},
        {targa(3, 2, 2, 8, "1234"), "ERROR: Unsupported Targa type: 3\n"},
        {targa(2, 0, 5, 24), "ERROR: bad.tga has no pixels\n"},
        {targa(10, 5, 0, 24), "ERROR: bad.tga has no pixels\n"},
        {targa(2, 1, 1, 12, "12"), "ERROR: bad.tga has pixels of 12 bits, not 8, 15, 16, 24 or 32\n"},
        {targa(1, 1, 1, 8, "1", 2, 4), "ERROR: bad.tga has color map entries of 4 bits, not 8, 15, 16, 24 or 32\n"},
        {targa(2, 1, 1, 24, "ab", 0, 0, 9), "ERROR: reading identification field of bad.tga\n"},
        {targa(1, 1, 1, 8, "12345", 2, 24), "ERROR: Premature EOF in image file color map\n"},
        {targa(1, 1, 1, 8, "", most, 32), "ERROR: Premature EOF in image file color map\n"},
        {targa(2, 2, 1, 24, "12345"), "ERROR: Premature EOF in image file\n"},
        {targa(2, most, most, 32, "12345"), "ERROR: Premature EOF in image file\n"},
        // A run of one pixel, a run of 128, and three pixels as they are.
        {targa(10, 3, 1, 24, "\x80xyz"), "ERROR: Premature EOF in image file(1)\n"},
        {targa(10, most, most, 32, "\xFFxyz"), "ERROR: Premature EOF in image file(2)\n"},
        {targa(10, 3, 1, 24, "\x02ghijkl"), "ERROR: Premature EOF in image file(3)\n"},
    };
    // The address sanitizer reserves more than any such limit.
#ifndef __SANITIZE_ADDRESS__
    const std::string limit = "ulimit -v 2000000 && ";
#else
    const std::string limit;
#endif
    write("scene.vis", "define pic image(\"bad.tga\")\n");
    for (const auto& [contents, message] : cases) {
        write("bad.tga", contents);
        const Outcome outcome = shell(limit + "exec vistrel scene.vis");
        EXPECT_EQ(outcome.status, 1) << message;
        EXPECT_EQ(outcome.out, BANNER) << message;
        EXPECT_EQ(outcome.err, message);
    }
    std::filesystem::remove(folder / "bad.tga");
    const Outcome absent = shell("exec vistrel scene.vis");
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.err, "bad.tga: No such file or directory\n");
}

}  // namespace
}  // namespace vistrel
