// Shapes that are built in different ways but are one solid give one picture, and bounding slabs change no picture.
#include <numbers>
#include <random>

#include "support/run.h"

namespace vistrel {
namespace {

namespace fs = std::filesystem;

const std::string SLABS = "bounding_slab <1, 0, 0>\nbounding_slab <0, 1, 0>\nbounding_slab <0, 0, 1>\n";

// Seen from above and to the side, so that the top and the inside of an open shape show, and lit from the left.
std::string stage(const std::string& from = "<3, 4, -6>") {
    return "viewpoint { from " + from + " at <0, 0.5, 0> angle 30 resolution 64, 48 }\n" +
           "light <-6, 8, -4>\nbackground <0.2, 0.3, 0.4>\n" +
           "define matt texture { surface { color <1, 0.8, 0.5> ambient 0.2 diffuse 0.8 } }\n";
}

class TwoRoads : public Workspace {
protected:
    // Also checks that declaring slabs leaves every pixel as it was.
    Image picture(const std::string& scene) const {
        Image without = render(scene);
        EXPECT_EQ(render(SLABS + scene), without) << scene;
        return without;
    }

    // A few pixels on the outline may go either way.
    void expect_alike(const std::string& one, const std::string& other, int outline = 3) const {
        const Image a = picture(stage() + "object { " + one + " matt }\n");
        const Image b = picture(stage() + "object { " + other + " matt }\n");
        EXPECT_LE(count_different(a, b, 2), outline) << one << "\n" << other;
        EXPECT_GT(count_different(a, render(stage())), 300) << "too little of the shape is in view";
    }
};

TEST_F(TwoRoads, ACylinderIsALatheOfAStraightProfile) {
    expect_alike("cylinder <0, 0, 0>, <0, 1.5, 0>, 1", "lathe 1, <0, 1, 0>, 3, <1, 0>, <1, 0.8>, <1, 1.5>");
    expect_alike("cylinder <0, 0, 0>, <0, 1.5, 0>, 1", "lathe 2, <0, 1, 0>, 4, <1, 0>, <1, 0.5>, <1, 1>, <1, 1.5>");
    expect_alike("cone <0, 0, 0>, 1, <0, 1.5, 0>, 0.4", "lathe 1, <0, 1, 0>, 3, <1, 0>, <0.7, 0.75>, <0.4, 1.5>");
}

TEST_F(TwoRoads, ABoxIsWhatSixDiscsHaveInCommon) {
    std::string discs = "object { disc <1, 0, 0>, <1, 0, 0>, 2 }";
    for (const std::string face : {"<-1, 0, 0>", "<0, 1, 0>", "<0, -1, 0>", "<0, 0, 1>", "<0, 0, -1>"}) {
        discs += " * object { disc " + face + ", " + face + ", 2 }";
    }
    expect_alike("box <-1, -1, -1>, <1, 1, 1>", discs);
    // Polygons are half-spaces as well, and a scale that turns the shape inside out changes nothing.
    expect_alike("box <-1, -1, -1>, <1, 1, 1> scale <-1, 1, -1>",
                 "object { polygon 3, <1, 0, 0>, <1, 1, 0>, <1, 0, 1> } * " + discs.substr(discs.find('*') + 2) +
                     " scale <-1, 1, 1>");
}

TEST_F(TwoRoads, AFlatPatchHeightFieldAndPolygonAreOneSquare) {
    std::string net;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            net += ", <" + std::to_string(column * 2 / 3.0 - 1) + ", 0, " + std::to_string(row * 2 / 3.0 - 1) + ">";
        }
    }
    const std::string polygon = "polygon 4, <-1, 0, -1>, <1, 0, -1>, <1, 0, 1>, <-1, 0, 1>";
    expect_alike(polygon, "bezier 1, 0.01, 3, 3" + net);
    expect_alike(polygon, "bezier 2, 0.01, 3, 3" + net);
    expect_alike(polygon, "height_fn 2, 2, -1, 1, -1, 1, 0");
    expect_alike(polygon, "height_fn 9, 5, 1, -1, 1, -1, 0 * x");
}

// Silhouettes only, with the view narrowed to keep the size. From two hundred units the view is nearly that of an
// endless distance, and every solver must see there what it sees from twenty thousand.
TEST_F(TwoRoads, TheTorusIsWholeUnderEverySolverNearAndFar) {
    const auto view = [&](double distance, const std::string& solver) {
        const double angle = 2 * std::atan(2.2 / distance) * 180 / std::numbers::pi;
        const std::string from = "<0, " + std::to_string(0.6 * distance) + ", " + std::to_string(-0.8 * distance) + ">";
        return picture("viewpoint { from " + from + " at <0, 0, 0> angle " + std::to_string(angle) +
                       " resolution 64, 48 }\nbackground <0.2, 0.3, 0.4>\n" +
                       "object { torus 1.5, 0.5, <0, 0, 0>, <0, 1, 0> root_solver " + solver +
                       " texture { surface { color white ambient 1 diffuse 0 } } }\n");
    };
    const Image near = view(10, "Sturm");
    const Image distant = view(200, "Sturm");
    EXPECT_GT(count_different(near, render("viewpoint { from <0, 6, -8> at <0, 0, 0> }\n")), 800);
    for (const std::string solver : {"Ferrari", "Vieta", "Sturm"}) {
        EXPECT_LE(count_different(view(10, solver), near), 4) << solver;
        EXPECT_LE(count_different(view(20000, solver), distant), 12) << solver;
    }
}

// Each object's box must hold it, however it was made, or the slabs would hide it.
TEST_F(TwoRoads, SlabsHideNothing) {
    picture(stage() + R"(
        object { sphere <-1, 0, 0>, -0.5 matt }
        object { box <0, 0, 0>, <0.5, 0.5, 0.5> scale <-1, 2, -1> translate <1.5, 0, 0> matt }
        object { height_fn 5, 5, 1, -1, 1, -1, 0.3 * x translate <0, 0, -1> matt }
        object { torus -0.5, -0.2, <0, 1, 0>, <0, 1, 0> matt }
        object { object { sphere <0, 0, 1>, 0.8 } * object { disc <0, 0, 1>, <0, 1, 0>, 0.1 } matt }
        object { object { sphere <1, 1, 1>, 0.6 } - object { polygon 3, <0, 1, 0>, <0, 1, 1>, <1, 1, 0> } matt }
        object { cone <0, 0, 0>, 0.5, <0, -1, 0>, 0 scale <1, -1, 1> translate <-1.5, 0, 1> matt }
    )");
    std::string many = stage();
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            many += "object { sphere <" + std::to_string(column * 0.2 - 2) + ", " + std::to_string(row * 0.1) +
                    ", 0>, 0.08 matt }\n";
        }
    }
    picture(many);
}

// A box made from a NaN could be anywhere, so it is unbounded, and the shape decides as it does without slabs. Under
// -q 31 the scan converter traces shadows through the slabs too.
TEST_F(TwoRoads, SlabsHideNothingOfAShapeWithANaN) {
    const std::string scene = stage() + R"(
        object { disc <0, -0.5, 0>, <0, 1, 0>, 4 matt }
        object { polygon 4, <-1, 1, -1>, <0, 1, -1>, <0, 1, 0>, <0 / 0, 1, 1> matt }
        object { height_fn 5, 5, 0, 1.5, -1, 0.5, 0 / 0 matt }
    )";
    for (const std::string options : {"", "-S -q 31"}) {
        EXPECT_EQ(render(SLABS + scene, options), render(scene, options)) << options;
    }
}

// Scenes of every kind of shape, alone and in CSG, each turned, moved and perhaps mirrored at random.
class RandomScene {
public:
    explicit RandomScene(unsigned seed) : engine_(seed) {}

    std::string scene() {
        std::string text = stage("<0, 2, -9>");
        for (int i = 0; i < 12; ++i) text += object(0) + "\n";
        return text;
    }

private:
    double number(double low, double high) { return std::uniform_real_distribution(low, high)(engine_); }
    std::string real(double low, double high) { return std::to_string(number(low, high)); }
    std::string point(double reach) {
        return "<" + real(-reach, reach) + ", " + real(-reach, reach) + ", " + real(-reach, reach) + ">";
    }
    std::string factor() { return (number(0, 1) < 0.5 ? "-" : "") + real(0.3, 1.5); }

    std::string shape() {
        switch (std::uniform_int_distribution(0, 10)(engine_)) {
            case 0: return "sphere " + point(1) + ", " + real(-1, 1);
            case 1: return "box " + point(1) + ", " + point(1);
            case 2: return "cone " + point(1) + ", " + real(0, 1) + ", " + point(1) + ", " + real(0, 1);
            case 3: return "cylinder " + point(1) + ", " + point(1) + ", " + real(0.1, 1);
            case 4: return "disc " + point(1) + ", " + point(1) + ", " + real(0.1, 1);
            case 5: return "torus " + real(-1, 1) + ", " + real(-0.5, 0.5) + ", " + point(1) + ", " + point(1);
            case 6: return "parabola " + point(1) + ", " + point(1) + ", " + real(0.1, 1);
            case 7: return "polygon 4, " + point(1) + ", " + point(1) + ", " + point(1) + ", " + point(1);
            case 8:
                return "height_fn 6, 6, " + real(-1, 1) + ", " + real(-1, 1) + ", " + real(-1, 1) + ", " + real(-1, 1) +
                       ", 0.3 * sin(3 * x) * z";
            case 9: return "lathe 2, <0, 1, 0>, 4, <0.5, 0>, <1, 0.5>, <0.3, 1>, <0.6, 1.5>";
            default: return "sweep 1, " + point(1) + ", 5, <0, 0>, <1, 0>, <1, 1>, <0, 1>, <0, 0>";
        }
    }

    std::string object(int depth) {
        std::string body;
        if (depth < 2 && number(0, 1) < 0.3) {
            const char* const operators[] = {" + ", " * ", " - "};
            body = object(depth + 1) + operators[std::uniform_int_distribution(0, 2)(engine_)] + object(depth + 1);
        } else {
            body = shape();
        }
        body += " scale <" + factor() + ", " + factor() + ", " + factor() + "> rotate " + point(90);
        return "object { " + body + " translate " + point(2) + (depth == 0 ? " matt }" : " }");
    }

    std::mt19937 engine_;
};

TEST_F(TwoRoads, RandomScenesLookTheSameWithSlabs) {
    for (unsigned seed = 1; seed <= 20; ++seed) picture(RandomScene(seed).scene());
}

// A light among the objects of a large bounding object: its shadow rays neither enter nor leave that.
TEST_F(TwoRoads, AnObjectCastsAShadowWithinItsBounds) {
    const std::string scene =
        "viewpoint { from <0, 1, -4> at <0, 0, 0> angle 40 resolution 64, 48 }\n"
        "light <0, 1.5, 0>\n"
        "object { disc <0, -1, 0>, <0, 1, 0>, 3 texture { surface { color white } } }\n"
        "object { sphere <0, 0.5, 0>, 0.3 texture { surface { color red } } ";
    const Image unbounded = render(scene + "}\n");
    EXPECT_EQ(render(scene + "bounds object { sphere <0, 0, 0>, 100 } }\n"), unbounded);
    EXPECT_GT(count_different(unbounded, render(scene + "shading_flags 15 }\n")), 30) << "there is no shadow to see";
}

// The text with each of its slabs turned into a comment.
std::string without_slabs(std::string text) {
    const std::string slab = "bounding_slab";
    for (size_t at = text.find(slab); at != std::string::npos; at = text.find(slab, at + 3 + slab.size())) {
        text.insert(at, "// ");
    }
    return text;
}

// The examples without their slabs, in a copy of the folder.
TEST_F(TwoRoads, TheExamplesLookTheSameWithoutSlabs) {
    fs::copy(fs::path(VISTREL_SOURCE_DIR) / "examples", folder, fs::copy_options::recursive);
    for (const std::string name : {"shapes", "csg", "terrace", "textures", "implicit"}) {
        const std::string scene = read(name + ".vis");
        const Image with = render(scene, "-x 48 -y 27");
        write("studio.inc", without_slabs(read("studio.inc")));
        EXPECT_EQ(render(without_slabs(scene), "-x 48 -y 27"), with) << name;
        fs::copy_file(fs::path(VISTREL_SOURCE_DIR) / "examples/studio.inc", folder / "studio.inc",
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace vistrel
