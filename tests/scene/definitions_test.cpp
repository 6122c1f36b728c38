// What a named definition gives each time it is used.
#include <set>

#include "support/run.h"

namespace vistrel {
namespace {

using Definitions = Workspace;

// A copy of a named noise surface keeps all its items.
TEST_F(Definitions, ANamedSurfaceIsCopiedWhole) {
    const std::string marble =
        "surface { position_fn 1 position_scale 7 turbulence 2 octaves 3 lookup_fn 3 normal 1 bump_scale 2 "
        "color_map([0, 0.7, white, wheat] [0.7, 1, wheat, dark_slate_gray]) ambient 0.3 diffuse 0.7 }";
    const auto scene = [&](const std::string& texture) {
        return "viewpoint { from <0, 0, -4> angle 40 }\nlight <-5, 5, -5>\ndefine marble " + marble +
               "\nobject { sphere <0, 0, 0>, 1.2 texture { noise " + texture + " } }\n";
    };
    const Image written_out = render(scene(marble), "-x 16 -y 16");
    EXPECT_EQ(render(scene("marble"), "-x 16 -y 16"), written_out);
    EXPECT_EQ(render(scene("marble { }"), "-x 16 -y 16"), written_out);

    // The picture does show the map's colours.
    std::set<Pixel> colors(written_out.pixels.begin(), written_out.pixels.end());
    EXPECT_GT(colors.size(), 50U);
}

// Each copy of a named object has bounds and a transform of its own, so moving one leaves the others in place.
TEST_F(Definitions, CopiesOfAnObjectMoveApart) {
    const std::string stage = "viewpoint { from <0, 0, -2> angle 60 }\nlight <-5, 5, -5>\n";
    const auto ball = [](const std::string& x) {
        return "object { sphere <" + x + ", 0, 3>, 1 bounds object { sphere <" + x + ", 0, 3>, 1.1 } }\n";
    };
    const Image written_out = render(stage + ball("1.5") + ball("0") + ball("-1.5"), "-x 24 -y 12");
    EXPECT_EQ(render(stage + "define b " + ball("0") + "b { translate <1.5, 0, 0> }\nb\nb { translate <-1.5, 0, 0> }",
                     "-x 24 -y 12"),
              written_out);
}

}  // namespace
}  // namespace vistrel
