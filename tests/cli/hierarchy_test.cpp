// The groups of the slab hierarchy take places in the object table, and a table too small for them ends the run.
#include "support/run.h"

namespace vistrel {
namespace {

const std::string SLABS = "bounding_slab <1, 0, 0>\nbounding_slab <0, 1, 0>\nbounding_slab <0, 0, 1>\n";

class Hierarchy : public Workspace {};

// Objects in a row along x, from 0 on. Five make groups of two and three, and the root above them: eight entries.
TEST_F(Hierarchy, TakesPlacesInTheObjectTable) {
    const struct {
        int objects, entries;
        const char* extent;
    } cases[] = {
        {0, 1, "[1e+06, -1e+06] [1e+06, -1e+06] "},
        {1, 2, "[-0.5, 0.5] [-0.5, 0.5] "},
        {4, 5, "[-0.5, 3.5] [-0.5, 0.5] "},
        {5, 8, "[-0.5, 4.5] [-0.5, 0.5] "},
    };
    for (const auto& [objects, entries, extent] : cases) {
        std::string scene =
            "bounding_slab <1, 0, 0>\nbounding_slab <0, 1, 0>\nviewpoint { from <2, 0, -10> at <2, 0, 0> }\n";
        for (int i = 0; i < objects; ++i) scene += "object { sphere <" + std::to_string(i) + ", 0, 0>, 0.5 }\n";

        const Outcome fits = run(scene, "-x 8 -y 6 -t 2 -M " + std::to_string(entries));
        EXPECT_EQ(fits.status, 0) << objects;
        EXPECT_THAT(fits.out, testing::HasSubstr("After adding bounding volumes, " + std::to_string(entries) +
                                                 " prims\nExtent of scene: " + extent + "\n"));
        if (objects == 0) continue;

        const Outcome full = run(scene, "-x 8 -y 6 -M " + std::to_string(entries - 1));
        EXPECT_EQ(full.status, 1) << objects;
        EXPECT_EQ(full.out + full.err, BANNER + "too many primitives, max is " + std::to_string(entries - 1) + "\n");
    }
}

// A queue of room n holds n - 1 entries: the longest queue of a run needs room for one more.
TEST_F(Hierarchy, TheQueueHoldsOneEntryLessThanItsRoom) {
    std::string scene = SLABS + "viewpoint { from <0, 0, -30> at <0, 0, 0> }\n";
    for (int i = 0; i < 300; ++i) {
        scene += "object { sphere <" + std::to_string(i % 17 - 8) + ", " + std::to_string(i % 13 - 6) + ", " +
                 std::to_string(i % 7) + ">, 1.5 }\n";
    }
    write("vistrel.ini", "max_queue_size 5000\n");
    const Outcome roomy = run(scene, "-x 16 -y 12 -t 1");
    ASSERT_EQ(roomy.status, 0) << roomy.err;
    const std::string label = "max queue size:";
    const size_t at = roomy.out.find(label);
    ASSERT_NE(at, std::string::npos) << roomy.out;
    const int entries = std::stoi(roomy.out.substr(at + label.size()));
    ASSERT_GT(entries, 20);

    write("vistrel.ini", "max_queue_size " + std::to_string(entries + 1) + "\n");
    EXPECT_EQ(run(scene, "-x 16 -y 12").status, 0);
    write("vistrel.ini", "max_queue_size " + std::to_string(entries) + "\n");
    const Outcome short_of_room = run(scene, "-x 16 -y 12");
    EXPECT_EQ(short_of_room.status, 1);
    EXPECT_EQ(short_of_room.err, "Exhausted priority queue space, " + std::to_string(entries) +
                                     " too small\nSet 'max_queue_size' in VISTREL.INI to correct\n");
}

// The ray through the middle of the picture runs along z; with this up, each of the others leans along x too. The first
// normal leans from x just so far that the middle ray's rate along it has the reciprocal 1e6, the mark of a slab that
// is parallel to the ray, so it culls no more than the slab along x does.
TEST_F(Hierarchy, ASlabWhoseReciprocalIsTheParallelMarkCullsNothing) {
    const std::string spheres =
        "viewpoint { from <0, 0, -5> at <0, 0, 0> up <1, 1, 0> resolution 2, 2 }\n"
        "object { sphere <-3, 0, 0>, 1 }\nobject { sphere <0, 0, 0>, 1 }\nobject { sphere <3, 0, 0>, 1 }\n";
    const auto queue_counts = [&](const std::string& normal) {
        const Outcome outcome = run("bounding_slab " + normal + "\n" + spheres, "-t 1");
        const size_t from = outcome.out.find("number of queue inserts");
        EXPECT_NE(from, std::string::npos) << outcome;
        return outcome.out.substr(from, outcome.out.find("Remaining memory") - from);
    };
    EXPECT_EQ(queue_counts("<1, 0, 0.0000010000000000004999>"), queue_counts("<1, 0, 0>"));
}

}  // namespace
}  // namespace vistrel
