// A ray costs no memory: every list, queue and scratch space that it needs was made with the scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "core/settings.h"
#include "scene/scene.h"
#include "support/vectors.h"
#include "trace/hierarchy.h"
#include "trace/shade.h"
#include "trace/world.h"

namespace {

// Counted only while a test asks for it, so that the rest of the program allocates as it always does. The blocks
// come from malloc, as the library's own would.
// NOLINTBEGIN(cppcoreguidelines-no-malloc)
bool counting = false;
long allocations = 0;

void* allocate_counted(std::size_t size) {
    if (counting) ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate_counted(size); }
void* operator new[](std::size_t size) { return allocate_counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
// NOLINTEND(cppcoreguidelines-no-malloc)

namespace vistrel {
namespace {

// Every kind of shape, alone, bounded, clipped and in CSG, seen through glass and in a mirror.
const char* const SCENE = R"(
bounding_slab <1, 0, 0>
bounding_slab <0, 1, 0>
bounding_slab <0, 0, 1>
light <-5, 10, -10>
spot_light <1, 1, 1>, <5, 8, -6>, <0, 0, 0>, 1, 10, 30
define glass texture { surface { color white reflection white, 0.3 transmission white, 0.7, 1.5 } }
define mirror texture { surface { color white reflection white, 0.8 } }
define bumpy texture {
    noise surface { position_fn 1 turbulence 3 color_map([0, 1, red, blue]) diffuse 0.7 normal 1 }
}

object { disc <0, -1, 0>, <0, 1, 0>, 20 mirror }
object { sphere <-3, 0, 2>, 1 glass }
object { box <-1, -1, -1>, <1, 1, 1> rotate <10, 20, 30> translate <3, 0, 2> bumpy }
object { cone <0, 0, 0>, 1, <0, 2, 0>, 0.2 translate <-1, -1, 4> }
object { cylinder <0, 0, 0>, <0, 2, 0>, 0.5 translate <1, -1, 4> }
object { torus 1, 0.3, <0, 0, 0>, <0, 1, 1> root_solver Sturm translate <0, 1, 3> }
object { parabola <0, 0, 0>, <0, 1, 0>, 1 translate <-3, -1, 5> }
object { polygon 5, <0, 0, 0>, <2, 0, 0>, <1, 1, 0>, <2, 2, 0>, <0, 2, 0> translate <3, -1, 6> }
object { patch <0, 0, 0>, <0, 0, -1>, <1, 0, 0>, <0, 0, -1>, <0, 1, 0>, <0, 0, -1> translate <-4, 0, 0> }
object { sweep 2, <0, 0, 1>, 5, <0, 0>, <1, 0>, <1, 1>, <0, 1>, <0, 0> translate <4, 2, 0> }
object { lathe 2, <0, 1, 0>, 5, <0.2, 0>, <1, 0.5>, <0.5, 1>, <0.8, 1.5>, <0, 2> translate <-2, 0, -1> glass }
object { lathe 1, <0, 1, 0>, 3, <1, 0>, <1, 1>, <0, 2> translate <2, 0, -1> }
object { height_fn 30, 30, -1, 1, -1, 1, 0.3 * sin(5 * x) * cos(4 * z) translate <0, -0.5, 7> }
object {
    bezier 2, 0.01, 4, 4,
        <0, 0, 0>, <1, 1, 0>, <2, 1, 0>, <3, 0, 0>, <0, 1, 1>, <1, 2, 1>, <2, 2, 1>, <3, 1, 1>,
        <0, 1, 2>, <1, 2, 2>, <2, 2, 2>, <3, 1, 2>, <0, 0, 3>, <1, 1, 3>, <2, 1, 3>, <3, 0, 3>
    translate <-6, 0, 6>
}
object {
    bezier 1, 0.05, 3, 3,
        <0, 0, 0>, <1, 1, 0>, <2, 1, 0>, <3, 0, 0>, <0, 1, 1>, <1, 2, 1>, <2, 2, 1>, <3, 1, 1>,
        <0, 1, 2>, <1, 2, 2>, <2, 2, 2>, <3, 1, 2>, <0, 0, 3>, <1, 1, 3>, <2, 1, 3>, <3, 0, 3>
    translate <5, 0, 6>
}
object {
    object { box <-1, -1, -1>, <1, 1, 1> } * object { sphere <0, 0, 0>, 1.3 }
    - object { cylinder <0, -2, 0>, <0, 2, 0>, 0.5 } - object { torus 1, 0.2, <0, 0, 0>, <1, 0, 0> }
    bounds object { sphere <0, 0, 0>, 2 }
    translate <0, 0.5, 0>
}
object {
    sphere <0, 0, 0>, 1
    clips object { ~object { box <0, 0, -2>, <2, 2, 2> } }
    dither 0.7
    translate <-1.5, 2, -2>
}
)";

class PerRay : public testing::Test {
protected:
    PerRay() {
        const std::filesystem::path scene =
            std::filesystem::temp_directory_path() / ("vistrel-per-ray" + std::to_string(getpid()) + ".vis");
        std::ofstream(scene) << SCENE;
        settings.shade_flags = SHADE_ALL;
        allocate_scene_arrays();
        parse_input_file(scene);
        std::filesystem::remove(scene);
        build_bounding_slabs();
    }
    ~PerRay() override { free_scene_arrays(); }

    // A screenful of eye rays from in front of the scene, each to a slightly different place.
    static void trace_screen(Dice& dice) {
        const Vector eye{0, 3, -12};
        Counter rays = 0;
        for (int row = 0; row < 60; ++row) {
            for (int column = 0; column < 80; ++column) {
                const Vector target{(column + dice.between(0, 1)) / 8 - 5, 4 - (row + dice.between(0, 1)) / 8, 3};
                trace_ray({eye, normalized(target - eye)}, {}, rays);
            }
        }
    }
};

TEST_F(PerRay, NothingIsAllocated) {
    ASSERT_EQ(world.objects.size(), 17U);
    ASSERT_TRUE(world.hierarchy.stands());
    Dice dice;
    trace_screen(dice);  // anything that is made once, on first use

    counting = true;
    trace_screen(dice);
    counting = false;
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace vistrel
