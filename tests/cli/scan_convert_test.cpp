// Scan conversion, held against the ray tracer: with enough steps the two draw the same picture.
#include <csignal>
#include <numbers>

#include "support/run.h"

namespace vistrel {
namespace {

const Pixel BACKGROUND = {0, 0, 255};

// Nothing but the background is this blue, and nothing is lit from behind the camera.
const std::string SETTING = R"(
    background <0, 0, 1>
    light <-5, 7, -9>
    define paint texture { surface { color <1, 0.6, 0.2> ambient 0.2 diffuse 0.8 } }
)";

// The ray tracer samples a pixel at its top left corner, the scan converter at its centre. Around that centre lie
// sixteen samples of the ray tracer, none more than a pixel and a half away. Where all of them see a surface, the
// scan converter must see it too; where none does, it must see nothing. Where they differ, at an edge, it may see
// either. Where they see a smooth surface, it must see a colour within theirs.
struct Agreement {
    int coverage = 0;  // pixels seen where the ray tracer sees nothing near, or missed where it sees only surface
    int shading = 0;
    std::string first;  // where the first of them is
};

std::vector<Pixel> samples_around(const Image& traced, int column, int row) {
    std::vector<Pixel> around;
    for (int j = -1; j <= 2; ++j) {
        for (int i = -1; i <= 2; ++i) around.push_back(traced.at(column + i, row + j));
    }
    return around;
}

enum class Verdict { AGREES, COVERAGE, SHADING };

Verdict judge(const std::vector<Pixel>& around, const Pixel& pixel) {
    // Samples that differ by more than this lie across an edge within the surface, or where it is seen edge on.
    constexpr int ROUGH = 32;
    // The polygons lie a little inside the true surface, and their normals are interpolated.
    constexpr int TOLERANCE = 4;
    const auto seen = std::ranges::count_if(around, [](const Pixel& p) { return p != BACKGROUND; });
    if (seen == 0) return pixel == BACKGROUND ? Verdict::AGREES : Verdict::COVERAGE;
    if (seen < std::ssize(around)) return Verdict::AGREES;
    if (pixel == BACKGROUND) return Verdict::COVERAGE;

    Pixel low = around[0], high = around[0];
    for (const Pixel& p : around) {
        for (size_t k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
    }
    if (difference(low, high) > ROUGH) return Verdict::AGREES;
    for (size_t k = 0; k < 3; ++k) {
        if (pixel[k] < low[k] - TOLERANCE || pixel[k] > high[k] + TOLERANCE) return Verdict::SHADING;
    }
    return Verdict::AGREES;
}

Agreement compare(const Image& traced, const Image& scanned) {
    Agreement agreement;
    for (int row = 1; row + 2 < traced.height; ++row) {
        for (int column = 1; column + 2 < traced.width; ++column) {
            const std::vector<Pixel> around = samples_around(traced, column, row);
            const Pixel& pixel = scanned.at(column, row);
            const Verdict verdict = judge(around, pixel);
            if (verdict == Verdict::AGREES) continue;
            if (agreement.coverage + agreement.shading == 0) {
                agreement.first = "at column " + std::to_string(column) + ", row " + std::to_string(row) + ": " +
                                  testing::PrintToString(pixel) + " amid " + testing::PrintToString(around);
            }
            ++(verdict == Verdict::COVERAGE ? agreement.coverage : agreement.shading);
        }
    }
    return agreement;
}

class ScanConvert : public Workspace {
protected:
    // Renders the scene both ways, with the options given to both.
    void expect_same_picture(const std::string& scene, const std::string& options = "-q 0") const {
        SCOPED_TRACE(scene);
        const Image traced = render(scene, options);
        expect_agreement(traced, render(scene, options + " -S"));
    }

    static void expect_agreement(const Image& traced, const Image& scanned) {
        ASSERT_EQ(scanned.width, traced.width);
        ASSERT_EQ(scanned.height, traced.height);
        ASSERT_GT(std::ranges::count(scanned.pixels, BACKGROUND), 0) << "the view is filled";
        ASSERT_LT(std::ranges::count(scanned.pixels, BACKGROUND), std::ssize(scanned.pixels)) << "nothing is seen";
        const Agreement agreement = compare(traced, scanned);
        EXPECT_EQ(agreement.coverage, 0) << agreement.first;
        EXPECT_EQ(agreement.shading, 0) << agreement.first;
    }
};

// ---- Every shape, on its own and in the company of others.

struct Shape {
    std::string name;
    std::string text;  // of a shape about the size of a unit sphere, with the steps to draw it finely
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// In the plane z = 0, with a corner at each end of either axis.
std::string regular_polygon(int corners, double half_width = 1.2, double half_height = 1.1) {
    std::string text = "polygon " + std::to_string(corners);
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * std::numbers::pi * i / corners;
        text += ", <" + std::to_string(half_width * std::cos(angle)) + ", " +
                std::to_string(half_height * std::sin(angle)) + ", 0>";
    }
    return text;
}

const Shape SHAPES[] = {
    {"Sphere", "sphere <0, 0, 0>, 1.2 u_steps 128 v_steps 64"},
    {"Box", "box <-0.9, -0.7, -0.8>, <0.9, 0.7, 0.8>"},
    {"Cone", "cone <0, -1, 0>, 1, <0, 1, 0>, 0.3 u_steps 128 v_steps 4"},
    {"Cylinder", "cylinder <0, -1, 0>, <0, 1, 0>, 0.8 u_steps 128 v_steps 4"},
    {"Disc", "disc <0, 0, 0>, <0.2, 0.3, -1>, 0.4, 1.2 u_steps 128 v_steps 4"},
    {"Torus", "torus 0.85, 0.35, <0, 0, 0>, <0.3, 1, -0.6> u_steps 64 v_steps 128"},
    {"Parabola", "parabola <0, -1, 0>, <0, 1, 0>, 1.1 u_steps 128 v_steps 32"},
    {"ConvexPolygon", "polygon 5, <-1, -1, 0>, <1, -1, 0>, <1.2, 0.6, 0>, <0, 1.2, 0>, <-1.1, 0.5, 0>"},
    {"ConcavePolygon",
     "polygon 10, <0.3, 0.4, 0>, <1.2, 0.4, 0>, <0.5, -0.15, 0>, <0.75, -1, 0>, <0, -0.5, 0>, <-0.75, -1, 0>, "
     "<-0.5, -0.15, 0>, <-1.2, 0.4, 0>, <-0.3, 0.4, 0>, <0, 1.25, 0>"},
    {"PolygonOfManyCorners", regular_polygon(45)},
    {"Patch", "patch <-1, -1, 0>, <-0.5, -0.3, -1>, <1, -0.9, 0.2>, <0.6, -0.2, -1>, <0, 1.1, 0>, <0, 0.6, -1>"},
    {"Polynomial",
     "polynomial x^4 + y^4 + z^4 - 1 bounds object { box <-1.2, -1.2, -1.2>, <1.2, 1.2, 1.2> } u_steps 64 v_steps 64"},
    {"Blob", "blob 0.5: sphere <-0.5, 0, 0>, 1, 1, sphere <0.5, 0.2, 0>, 1, 0.9 u_steps 64 v_steps 64"},
    {"Function",
     "function x * x + y * y / 0.6 + z * z - 1 bounds object { box <-1.1, -1.1, -1.1>, <1.1, 1.1, 1.1> } "
     "u_steps 64 v_steps 64"},
    {"HeightField", "height_fn 12, 12, -1, 1, -1, 1, 0.3 * cos(3 * x) * cos(2 * z)"},
    {"Bezier",
     "bezier 2, 0.001, 6, 6, <-1, 0, -1>, <-0.3, 1, -1>, <0.3, 1, -1>, <1, 0, -1>, <-1, 0.9, -0.3>, "
     "<-0.3, 1.2, -0.3>, <0.3, 1.2, -0.3>, <1, 0.9, -0.3>, <-1, 0.9, 0.3>, <-0.3, 1.2, 0.3>, <0.3, 1.2, 0.3>, "
     "<1, 0.9, 0.3>, <-1, 0, 1>, <-0.3, 1, 1>, <0.3, 1, 1>, <1, 0, 1> translate <0, -0.5, 0> rotate <-40, 0, 0>"},
    {"LinearSweep",
     "sweep 1, <0, 0, 1.5>, 5, <1, 0>, <0, 1>, <-1, 0>, <0, -1>, <1, 0> translate <0, 0, -0.75> rotate <0, 20, 0>"},
    {"QuadraticSweep",
     "sweep 2, <0, 0, 1.2>, 7, <0.8, 0.5>, <0.2, 1>, <-1, 0.6>, <-0.6, -0.9>, <0.9, -0.6>, <0.8, 0.5>, <0.2, 1> "
     "u_steps 32 translate <0, 0, -0.6> rotate <0, 30, 0>"},
    {"LinearLathe", "lathe 1, <0, 1, 0>, 4, <0.5, -1>, <1, -0.3>, <0.7, 0.5>, <0.3, 1> u_steps 128"},
    {"QuadraticLathe",
     "lathe 2, <0, 1, 0>, 6, <0.4, -1.2>, <0.5, -1>, <1, -0.2>, <0.6, 0.6>, <0.3, 1>, <0.3, 1.2> "
     "u_steps 128 v_steps 16"},
};

// How a shape is placed: it must be drawn right through every transform, clipping object and clip tree.
struct Placing {
    std::string name;
    std::string before, after;  // of the shape
    std::string options = "-q 0";
};

void PrintTo(const Placing& placing, std::ostream* out) { *out << placing.name; }

const Placing PLACINGS[] = {
    {"Plain", "object { ", " paint }"},
    {"Transformed", "object { ", " paint scale <1.1, 0.8, 0.9> rotate <25, -35, 15> translate <0.2, -0.1, 0.3> }"},
    {"Clipped", "object { ", " paint rotate <0, 20, 10> clips object { sphere <0.6, 0.5, -0.5>, 1.3 } }"},
    // Each CSG object has a transform of its own, under which its own parts are tested. Where a part is cut away,
    // the scan converter turns the normals of the cut inwards, and the ray tracer only once it is two-sided.
    {"InNestedCsg", "object { object { object { ",
     " rotate <0, 30, 0> } * object { box <-1, -0.9, -1>, <1, 0.9, 1> rotate <0, 0, 35> } rotate <0, 0, 25> "
     "translate <0.1, 0, 0> }"
     " - object { box <0.3, 0.2, -5>, <5, 5, 5> } paint rotate <10, -20, 0> }",
     "-q 8"},
};

const std::string SHAPE_VIEW = "viewpoint { from <1, 2, -7> at <0, 0, 0> angle 24 resolution 81, 60 aspect 81 / 60 }";

class EveryShape : public ScanConvert, public testing::WithParamInterface<std::tuple<Shape, Placing>> {};

TEST_P(EveryShape, IsDrawnAsTraced) {
    const auto& [shape, placing] = GetParam();
    expect_same_picture(SHAPE_VIEW + SETTING + placing.before + shape.text + placing.after, placing.options);
}

INSTANTIATE_TEST_SUITE_P(ScanConvert, EveryShape,
                         testing::Combine(testing::ValuesIn(SHAPES), testing::ValuesIn(PLACINGS)),
                         [](const auto& test) { return std::get<0>(test.param).name + std::get<1>(test.param).name; });

// Each side of the view cuts off one corner and puts two in its place, which makes 36.
TEST_F(ScanConvert, APolygonOfThirtyTwoCornersIsDrawnWhenClippingAddsMore) {
    // How far the view reaches either way from its centre, where the polygon is.
    const double half_height = 5 * std::tan(std::numbers::pi / 12);
    const double half_width = half_height * 81 / 60;
    expect_same_picture("viewpoint { from <0, 0, -5> at <0, 0, 0> angle 30 resolution 81, 60 aspect 81 / 60 }" +
                        SETTING + "object { " + regular_polygon(32, 1.015 * half_width, 1.015 * half_height) +
                        " paint }");
}

// Cut away by a solid, a polygonized surface turns its normals inwards as a sphere does.
TEST_F(ScanConvert, ACutMadeByAnImplicitSurfaceIsLitAsOneMadeByASphere) {
    const std::string cube = SHAPE_VIEW + SETTING + "object { object { box <-1, -1, -1>, <1, 1, 1> } - ";
    const std::string after = " paint rotate <-20, 30, 0> }";
    const Image by_sphere =
        render(cube + "object { sphere <0.6, 0.6, -0.6>, 0.9 u_steps 128 v_steps 64 }" + after, "-S");
    const Image by_polynomial = render(cube +
                                           "object { polynomial x^2 + y^2 + z^2 - 0.81 translate <0.6, 0.6, -0.6> "
                                           "bounds object { sphere <0.6, 0.6, -0.6>, 0.95 } u_steps 64 v_steps 64 }" +
                                           after,
                                       "-S");
    expect_agreement(by_sphere, by_polynomial);
}

// Without bounds there is no box to cut into cubes. The frame goes on without the surface.
TEST_F(ScanConvert, ImplicitSurfacesWithoutBoundsAreLeftOut) {
    for (const std::string kind : {"polynomial", "function"}) {
        const auto [status, out, err] = run("object { " + kind + " x * x + y * y + z * z - 1 }", "-S -x 4 -y 3");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out + err, BANNER + "Cant render unbounded " + kind + "\n");
    }
}

// A texture is found where the ray tracer finds it: in the object's own space, or in that of a parent that lends it.
TEST_F(ScanConvert, TexturesLieOnTheSurfaceAsTraced) {
    expect_same_picture(SHAPE_VIEW + SETTING + R"(
        define light_paint texture { surface { color <0.9, 0.9, 0.3> ambient 0.2 diffuse 0.8 } }
        define squares texture { checker paint, light_paint scale <0.4, 0.4, 0.4> rotate <10, 20, 0> }
        object { sphere <-1.2, 0.4, 0>, 0.8 u_steps 128 v_steps 64 squares scale <1, 1.3, 1> }
        object {
            object { box <-0.6, -0.6, -0.6>, <0.6, 0.6, 0.6> rotate <0, 40, 20> }
            - object { sphere <0.5, 0.5, -0.5>, 0.5 u_steps 64 v_steps 32 }
            squares
            rotate <0, 0, 15> translate <1.1, -0.2, 0>
        }
    )",
                        "-q 8");
}

// Shadows, a mirror and glass, which the scan converter traces from each pixel that it draws.
TEST_F(ScanConvert, ShadowsMirrorsAndGlassAreTracedFromThePixels) {
    expect_same_picture(SHAPE_VIEW + SETTING + R"(
        object { box <-3, -1.6, -3>, <3, -1.2, 3> paint }
        object { sphere <-0.6, -0.4, 0>, 0.7 u_steps 128 v_steps 64 paint }
        object {
            polygon 4, <0.3, -1.2, 0.5>, <2, -1.2, 0.5>, <2, 0.8, 0.9>, <0.3, 0.8, 0.9>
            texture { surface { color <0.5, 0.5, 0.5> ambient 0.1 diffuse 0.1 reflection 0.8 } }
        }
        object {
            sphere <0.9, 0.6, -1.5>, 0.45 u_steps 128 v_steps 64
            texture { surface { color <1, 1, 1> ambient 0.05 diffuse 0.1 transmission 0.85, 1.3 } }
        }
    )",
                        "-q 7");
}

// The pixels of the square of that size whose top left corner is given.
std::vector<Pixel> square_of(const Image& image, int column, int row, int size) {
    std::vector<Pixel> square;
    for (int j = row; j < row + size; ++j) {
        for (int i = column; i < column + size; ++i) square.push_back(image.at(i, j));
    }
    return square;
}

// ---- Seams.

// A surface that closes on itself meets its first column of polygons with its last, and a pole is a point that a
// whole row shares. Seen from a plane through such a seam, the seam is a line, and at an odd size it runs through a
// row or a column of samples. Each shape here has its axis along z and a seam in the plane y = 0, and a sphere has
// its poles on that axis.
struct Seam {
    std::string name;
    std::string shape;  // the steps are added to it
    std::string from;   // in that plane, and looking at the origin
};

void PrintTo(const Seam& seam, std::ostream* out) { *out << seam.name; }

const Seam SEAMS[] = {
    {"Sphere", "sphere <0, 0, 0>, 1", "<5, 0, 0>"},
    {"SphereFromAbove", "sphere <0, 0, 0>, 1", "<0, 0, 5>"},
    {"SphereFromBelow", "sphere <0, 0, 0>, 1", "<0, 0, -5>"},
    {"Cylinder", "cylinder <0, 0, -1>, <0, 0, 1>, 1", "<5, 0, 0>"},
    {"Cone", "cone <0, 0, -1>, 1, <0, 0, 1>, 0.4", "<5, 0, 0>"},
    {"Parabola", "parabola <0, 0, -1>, <0, 0, 1>, 1", "<5, 0, 0>"},
    {"Lathe", "lathe 1, <0, 0, 1>, 4, <0.5, -1>, <1, -0.3>, <0.7, 0.5>, <0.3, 1>", "<5, 0, 0>"},
    {"Torus", "torus 1, 0.4, <0, 0, 0>, <0, 0, 1>", "<0, 0, 5>"},
};

// Lit from the eye and with no ambient light, every surface seen from outside is lit, and the inside of the far side,
// seen through a crack, is black. Three pixels inside the outline that the ray tracer draws, the scan converter must
// show neither that nor the background, nor anything less than half as bright as the darkest of the ray tracer's
// pixels around it.
Agreement find_cracks(const Image& traced, const Image& scanned) {
    constexpr int INSIDE_THE_OUTLINE = 3;
    constexpr int SIDE = 2 * INSIDE_THE_OUTLINE + 1;
    Agreement agreement;
    for (int row = 0; row + SIDE <= traced.height; ++row) {
        for (int column = 0; column + SIDE <= traced.width; ++column) {
            const std::vector<Pixel> near = square_of(traced, column, row, SIDE);
            if (std::ranges::count(near, BACKGROUND) > 0) continue;
            const int dimmest = std::ranges::min(near, {}, [](const Pixel& p) { return p[0]; })[0];
            const Pixel& pixel = scanned.at(column + INSIDE_THE_OUTLINE, row + INSIDE_THE_OUTLINE);
            if (pixel != BACKGROUND && 2 * pixel[0] >= dimmest) continue;
            if (agreement.coverage + agreement.shading == 0) {
                agreement.first = "at column " + std::to_string(column + INSIDE_THE_OUTLINE) + ", row " +
                                  std::to_string(row + INSIDE_THE_OUTLINE) + ": " + testing::PrintToString(pixel) +
                                  " where the ray tracer's dimmest is " + std::to_string(dimmest);
            }
            ++(pixel == BACKGROUND ? agreement.coverage : agreement.shading);
        }
    }
    return agreement;
}

class SeamlessShape : public ScanConvert, public testing::WithParamInterface<Seam> {};

TEST_P(SeamlessShape, ShowsNoCrackWhereItClosesOnItself) {
    const Seam& seam = GetParam();
    // Ways up that show the seam across the picture, down it, and aslant.
    const auto ups = seam.from.starts_with("<0, 0,")
                         ? std::array{"<1, 0, 0>", "<0, 1, 0>", "<1, 1, 0>", "<1, 0.5, 0>"}
                         : std::array{"<0, 0, 1>", "<0, 1, 0>", "<0, 1, 1>", "<0, 1, 0.37>"};
    for (const std::string steps : {"", " u_steps 20 v_steps 10", " u_steps 33 v_steps 17"}) {
        for (const std::string size : {"41", "40", "61"}) {
            for (const std::string up : ups) {
                const std::string scene = "viewpoint { from " + seam.from + " at <0, 0, 0> up " + up +
                                          " angle 30 resolution " + size + ", " + size + " } background <0, 0, 1> " +
                                          "light " + seam.from + " object { " + seam.shape + steps +
                                          " texture { surface { color <1, 0.6, 0.2> ambient 0 diffuse 1 } } }";
                const Agreement cracks = find_cracks(render(scene), render(scene, "-S"));
                EXPECT_EQ(cracks.coverage, 0) << scene << "\n" << cracks.first;
                EXPECT_EQ(cracks.shading, 0) << scene << "\n" << cracks.first;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScanConvert, SeamlessShape, testing::ValuesIn(SEAMS),
                         [](const auto& test) { return test.param.name; });

// Cut in two, a cylinder is two flat quadrilaterals whose corners' normals point apart, and cancel out down the
// middle. There the polygon's own normal, facing the eye and the light beside it, stands in for theirs.
TEST_F(ScanConvert, APixelWhoseNormalsCancelOutTakesThePolygonsOwn) {
    const Image image = render(R"(
        viewpoint { from <0, 0, -5> at <0, 0, 0> angle 30 resolution 41, 41 }
        background <0, 0, 1> light <0, 0, -5>
        object { cylinder <0, -1, 0>, <0, 1, 0>, 1 u_steps 2 texture { surface { ambient 0 diffuse 1 } } }
    )",
                               "-S");
    const double half_height = 5 * std::tan(std::numbers::pi / 12);
    for (int row = 10; row <= 30; ++row) {
        // The light is 5 units in front of the plane z = 0, and the row's sample lies this high on it.
        const double y = (20 - row) * half_height / 20.5;
        const int lit = static_cast<int>(256 * 5 / std::sqrt(25 + y * y));
        EXPECT_NEAR(image.at(20, row)[0], std::min(lit, 255), 1) << row;
        // Beside the middle the normals point across the view, and away from the light.
        EXPECT_LT(image.at(19, row)[0], 8) << row;
        EXPECT_LT(image.at(21, row)[0], 8) << row;
    }
}

// ---- Every way of looking.

// Different things in different colours on each axis, so that a picture turned or mirrored is seen to be.
const std::string LANDMARKS = R"(
    object { sphere <0, 0, 0>, 0.5 u_steps 64 v_steps 32 paint }
    object { sphere <1.3, 0, 0>, 0.4 u_steps 64 v_steps 32 texture { surface { color <1, 0.1, 0.1> diffuse 0.8 } } }
    object { box <-0.3, 1, -0.3>, <0.3, 1.6, 0.3> texture { surface { color <0.2, 1, 0.2> diffuse 0.8 } } }
    object {
        cone <0, 0, 1>, 0.4, <0, 0, 1.8>, 0 u_steps 64 v_steps 16
        texture { surface { color <1, 1, 0.2> diffuse 0.8 } }
    }
)";

TEST_F(ScanConvert, EveryCameraAlongAnAxisOrADiagonalSeesAsTheRayTracerDoes) {
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            for (int z = -1; z <= 1; ++z) {
                if (x == 0 && y == 0 && z == 0) continue;
                const std::string from =
                    std::to_string(5 * x) + ", " + std::to_string(5 * y) + ", " + std::to_string(5 * z);
                const std::string up = x == 0 && z == 0 ? "<0, 0, 1>" : "<0, 1, 0>";
                SCOPED_TRACE("from <" + from + ">");
                expect_same_picture("viewpoint { from <" + from + "> at <0, 0.3, 0.3> up " + up +
                                    " angle 30 resolution 61, 45 aspect 61 / 45 }" + SETTING + LANDMARKS);
            }
        }
    }
}

// ---- The frame.

// A square much larger than the view, lit by itself, facing an eye 5 units away.
std::string wall(const std::string& color, double z = 0) {
    return "object { polygon 4, <-9, -9, 0>, <9, -9, 0>, <9, 9, 0>, <-9, 9, 0> texture { surface { color " + color +
           " ambient 1 diffuse 0 } } translate <0, 0, " + std::to_string(z) + "> }";
}

std::string facing_view(int width, int height) {
    return "viewpoint { from <0, 0, -5> at <0, 0, 0> resolution " + std::to_string(width) + ", " +
           std::to_string(height) + " } background <0, 0, 1>";
}

TEST_F(ScanConvert, APolygonThatFillsTheViewCoversEveryPixelAtEverySize) {
    for (const auto& [width, height] :
         {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 3}, {3, 4}, {7, 5}, {8, 6}}) {
        const Image image = render(facing_view(width, height) + wall("<1, 1, 1>"), "-S");
        EXPECT_EQ(image, (Image{width, height, std::vector(size_t(width * height), Pixel{255, 255, 255})}))
            << width << " by " << height;
    }
}

// The depth test is strict, so that of two surfaces at one depth the first drawn stays.
TEST_F(ScanConvert, OfTwoSurfacesAtOneDepthTheFirstDrawnIsSeen) {
    const std::string view = facing_view(3, 2);
    EXPECT_EQ(render(view + wall("<1, 0, 0>") + wall("<0, 1, 0>"), "-S"),
              (Image{3, 2, std::vector(6, Pixel{255, 0, 0})}));
    EXPECT_EQ(render(view + wall("<0, 1, 0>") + wall("<1, 0, 0>"), "-S"),
              (Image{3, 2, std::vector(6, Pixel{0, 255, 0})}));
}

// The near plane lies halfway from the eye to the plane of projection, a unit away.
TEST_F(ScanConvert, NothingNearerThanTheNearPlaneIsDrawn) {
    for (const auto& [distance, expected] : {std::pair{0.45, BACKGROUND}, {0.55, Pixel{255, 255, 255}}}) {
        const Image image = render(facing_view(2, 2) + wall("<1, 1, 1>", distance - 5), "-S");
        EXPECT_EQ(image, (Image{2, 2, std::vector(4, expected)})) << distance;
    }
}

TEST_F(ScanConvert, TheBackgroundIsLimitedToWhatAByteHolds) {
    const Image image = render("viewpoint { resolution 2, 1 } background <1.5, -0.25, 0.2>", "-S");
    EXPECT_EQ(image, (Image{2, 1, {{255, 0, 51}, {255, 0, 51}}}));
}

// The decoder turns either file the right way up. In the file, -v puts the bottom row first.
TEST_F(ScanConvert, WritesTheRowsInTheOrderAskedFor) {
    const std::string scene = SHAPE_VIEW + SETTING + LANDMARKS;
    const Image picture = render(scene, "-S -u");
    const std::string top_first = read("out.tga");
    EXPECT_EQ(render(scene, "-S -u -v"), picture);
    const std::string bottom_first = read("out.tga");

    const auto row_size = 3 * size_t(picture.width);
    const auto rows_start = size_t{18} + uint8_t(top_first[0]);
    ASSERT_EQ(bottom_first.size(), top_first.size());
    for (size_t row = 0; row < size_t(picture.height); ++row) {
        EXPECT_EQ(bottom_first.substr(rows_start + row * row_size, row_size),
                  top_first.substr(rows_start + (size_t(picture.height) - 1 - row) * row_size, row_size))
            << row;
    }
}

// Neither renderer has a picture of a view that is not a number, and both refuse it before they write. The ray
// tracer has one of angle 0, where every ray goes through the middle.
TEST_F(ScanConvert, RefusesAViewWithoutAPicture) {
    const std::string no_height = "The view has no height: its angle and its distance must not be 0\n";
    const std::string undefined = "The view is undefined: its from, at, up and aspect must be finite numbers\n";
    const struct {
        std::string view, options;
        int status;
        std::string err;
    } cases[] = {
        {"angle 0", "-S", 1, no_height},
        {"angle 0", "", 0, ""},
        {"angle (0 / 0)", "-S", 1, no_height},
        {"angle (0 / 0)", "", 1, no_height},
        {"from <0, 0 / 0, -5>", "-S", 1, undefined},
        {"at <0 / 0, 0, 0>", "", 1, undefined},
        {"up <0, 0, 0 / 0>", "-S", 1, undefined},
        {"aspect (0 / 0)", "", 1, undefined},
    };
    for (const auto& [view, options, status, err] : cases) {
        std::filesystem::remove(folder / "out.tga");
        const std::string scene = "viewpoint { " + view + " resolution 4, 3 } object { sphere <0, 0, 0>, 1 }";
        EXPECT_EQ(run(scene, options), (Outcome{status, BANNER, err})) << view << " " << options;
        EXPECT_EQ(exists("out.tga"), status == 0) << view << " " << options;
    }
}

TEST_F(ScanConvert, EachFrameOfAnAnimationHasItsOwnSize) {
    const std::string scene =
        "total_frames 2 viewpoint { from <0, 0, -6> at <0, 0, 0> angle 30 "
        "resolution 30 + 17 * frame, 40 - 9 * frame } " +
        SETTING + "object { torus 1, 0.4, <0, 0, 0>, <0, 1, -1> u_steps 64 v_steps 128 paint }";
    ASSERT_EQ(run(scene, "-p 24 -q 0").status, 0);
    ASSERT_EQ(shell("mkdir traced && mv out*.tga traced").status, 0);
    ASSERT_EQ(run(scene, "-p 24 -q 0 -S").status, 0);
    for (const std::string frame : {"000", "001", "002"}) {
        SCOPED_TRACE(frame);
        const Image scanned = decode("out" + frame + ".tga");
        EXPECT_EQ(scanned.width, 30 + 17 * std::stoi(frame));
        expect_agreement(decode("traced/out" + frame + ".tga"), scanned);
    }
}

// Shadows need the hierarchy of bounding slabs. Its three groups follow the five objects, with nothing to draw.
TEST_F(ScanConvert, CountsTheObjectsAndSkipsTheGroupsOfTheHierarchy) {
    std::string scene = "bounding_slab <1, 0, 0> bounding_slab <0, 1, 0> light <0, 5, -5>";
    std::string objects;
    for (int i = 0; i < 5; ++i) {
        scene += " object { sphere <" + std::to_string(i - 2) + ", " + std::to_string(i % 2) + ", 3>, 0.4 }";
        objects += "\r" + std::to_string(i) + " ";
    }
    const std::string skipped = " Skipping object type: 18\n";

    const Outcome plain = run(scene, "-S -x 8 -y 6 -t 2");
    EXPECT_EQ(plain.status, 0);
    EXPECT_THAT(plain.out, testing::HasSubstr(objects + "preprocess time"));
    const Outcome shadowed = run(scene, "-S -x 8 -y 6 -t 2 -q 1");
    EXPECT_EQ(shadowed.status, 0);
    EXPECT_THAT(shadowed.out,
                testing::HasSubstr(objects + "\r5" + skipped + "\r6" + skipped + "\r7" + skipped + "preprocess time"));
}

// The second ball takes seconds to draw, and the frame is stopped while it is drawn.
TEST_F(ScanConvert, CtrlCLeavesTheFrameDrawnSoFarInAWholeFile) {
    const std::string balls =
        "viewpoint { from <0, 0, -6> at <0, 0, 0> angle 30 resolution 40, 30 } " + SETTING +
        "object { sphere <-1.2, 0, 0>, 1 paint } object { sphere <1.2, 0, 0>, 1 u_steps 6000 v_steps 3000 paint }";
    write("scene.vis", balls);
    const pid_t program = start("exec vistrel scene.vis -S -p 24 -u -t 2");
    ASSERT_TRUE(eventually([&] { return read(".out" + std::to_string(program)).ends_with("\r1 "); }));
    kill(program, SIGINT);
    EXPECT_EQ(finish(program).status, 0);
    const Image stopped = decode();
    const std::string stopped_file = read("out.tga");

    const Image first = render(balls.substr(0, balls.rfind("object")), "-S -u");
    EXPECT_EQ(stopped_file.size(), read("out.tga").size());
    EXPECT_EQ(square_of(stopped, 0, 0, 20), square_of(first, 0, 0, 20));
    EXPECT_EQ(square_of(stopped, 0, 10, 20), square_of(first, 0, 10, 20));
    // The middle of the second ball is yet to be drawn.
    EXPECT_THAT(square_of(stopped, 27, 12, 6), testing::Contains(BACKGROUND));
}

}  // namespace
}  // namespace vistrel
