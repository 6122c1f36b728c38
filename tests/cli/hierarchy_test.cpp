// The groups of the slab hierarchy take places in the object table, and a table too small for them ends the run.
#include "support/run.h"

namespace vistrel {
namespace {

class Hierarchy : public Workspace {};

// Five in a row along x: groups of two and three, and the root above them, make eight entries.
TEST_F(Hierarchy, TakesPlacesInTheObjectTable) {
    std::string scene =
        "bounding_slab <1, 0, 0>\nbounding_slab <0, 1, 0>\nviewpoint { from <2, 0, -10> at <2, 0, 0> }\n";
    for (int i = 0; i < 5; ++i) scene += "object { sphere <" + std::to_string(i) + ", 0, 0>, 0.5 }\n";

    const Outcome fits = run(scene, "-x 8 -y 6 -M 8 -t 2");
    EXPECT_EQ(fits.status, 0);
    EXPECT_THAT(fits.out, testing::HasSubstr("After adding bounding volumes, 8 prims\n"
                                             "Extent of scene: [-0.5, 4.5] [-0.5, 0.5] \n"));

    const Outcome full = run(scene, "-x 8 -y 6 -M 7");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out + full.err, BANNER + "too many primitives, max is 7\n");
}

}  // namespace
}  // namespace vistrel
