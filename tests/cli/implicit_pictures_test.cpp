// One solid written as a shape, as a polynomial, as a function and as a blob looks the same in every picture.
#include "support/run.h"

namespace vistrel {
namespace {

const std::string SETTING = R"(
    background <0.2, 0.3, 0.4>
    light <-5, 8, -9>
    define clay texture { surface { color <0.9, 0.45, 0.25> ambient 0.3 diffuse 0.7 specular white, 0.4 microfacet 6 } }
)";

// From within reach of the solid, from nearby, and from so far that the solid just fills the picture. The first eye
// is inside the bounds of the function but outside its surface.
struct View {
    std::string from, at, angle;
};

// Put in each way of writing the solid for the mark @, once or, in bounds written after it, twice.
const std::string TRANSFORMS[] = {"", "scale <1.3, 0.8, 1.1> rotate <-50, 20, 10> translate <0.3, -0.2, 0.5>"};

class ImplicitPictures : public Workspace {
protected:
    Image picture(const std::string& way, const std::string& transform, const View& view) const {
        std::string object = way;
        for (size_t mark; (mark = object.find('@')) != std::string::npos;) object.replace(mark, 1, transform);
        const std::string viewpoint =
            "viewpoint { from " + view.from + " at " + view.at + " angle " + view.angle + " resolution 32, 24 }\n";
        return render(viewpoint + SETTING + "object { " + object + " }\n");
    }

    // Every picture of each way against the one of the first, which has to show something.
    void expect_same_pictures(const std::vector<std::string>& ways, const std::vector<View>& views) const {
        for (const std::string& transform : TRANSFORMS) {
            for (const View& view : views) {
                const Image expected = picture(ways[0], transform, view);
                EXPECT_GT(count_different(expected, picture("sphere <0, 0, 0>, 0.001 clay", "", view)), 50)
                    << transform << "\nfrom " << view.from;
                // A function is sought from 0.01 along a ray that starts within its bounds, so where it would shadow
                // itself closer than that, at the edge of its shadow, a pixel may be lit.
                for (size_t i = 1; i < ways.size(); ++i) {
                    EXPECT_LE(count_different(expected, picture(ways[i], transform, view), 2), 1)
                        << ways[i] << '\n'
                        << transform << "\nfrom " << view.from;
                }
            }
        }
    }
};

TEST_F(ImplicitPictures, OfASphere) {
    // The field of a blob's sphere reaches half its strength at sqrt(1 - sqrt(0.5)) of its reach.
    expect_same_pictures(
        {"sphere <0, 0, 0>, 1 clay @", "polynomial x^2 + y^2 + z^2 - 1 clay @",
         "function x*x + y*y + z*z - 1 bounds object { box <-1.1, -1.1, -1.1>, <1.1, 1.1, 1.1> } clay @",
         "function sqrt(x^2 + y^2 + z^2) - 1 clay @ bounds object { sphere <0, 0, 0>, 1.05 @ }",
         "blob 0.5: sphere <0, 0, 0>, 1, 1.8477590650225735 clay @",
         "blob 0.5: sphere <0, 0, 0>, 1, 1.8477590650225735 root_solver Ferrari clay @"},
        {{"<1.05, 0.95, -1.08>", "<0, 0, 0>", "80"},
         {"<0, 1, -4>", "<0, 0, 0>", "50"},
         {"<0, 500, -2000>", "<0, 0, 0>", "0.09"}});
}

TEST_F(ImplicitPictures, OfATorus) {
    // Of ring radius 1 and tube radius 0.35 about the y axis: 1 - 0.35^2 = 0.8775.
    expect_same_pictures({"torus 1, 0.35, <0, 0, 0>, <0, 1, 0> clay @",
                          "polynomial (x^2 + y^2 + z^2 + 0.8775)^2 - 4 * (x^2 + z^2) clay @",
                          "polynomial (x^2 + y^2 + z^2 + 0.8775)^2 - 4 * (x^2 + z^2) root_solver Ferrari clay @",
                          "function (sqrt(x^2 + z^2) - 1)^2 + y^2 - 0.1225 bounds object { box <-1.4, -0.4, -1.4>, "
                          "<1.4, 0.4, 1.4> } clay @",
                          "function (sqrt(x^2 + z^2) - 1)^2 + y^2 - 0.1225 clay @ bounds object { box <-1.4, -0.4, "
                          "-1.4>, <1.4, 0.4, 1.4> @ }"},
                         {{"<0, 0.1, 0>", "<1, -0.1, 0.4>", "100"},
                          {"<0, 2.5, -3.5>", "<0, 0, 0>", "50"},
                          {"<0, 900, -1800>", "<0, 0, 0>", "0.1"}});
}

}  // namespace
}  // namespace vistrel
