/*
 * Compares tori with a distance field worked out independently, for each solver and several sizes,
 * and then tries unusual radii and a vanishing axis. The field stays at unit size while the object
 * is scaled.
 */
#include "objects/shapes.h"
#include "support/solids.h"

namespace vistrel {
namespace {

Object torus(double major_radius, double minor_radius, const Vector& axis = {0, 1, 0}) {
    Object object;
    make_torus(object, major_radius, minor_radius, {}, axis);
    return object;
}

Field tube(double major_radius, double minor_radius) {
    // Distance from the ring in the xz plane, less the tube's radius: for 0.75 and 0.3, the point
    // (1.05, 0, 0) gives 0.
    return [=](const Vector& p) { return length({length({p.x, 0, p.z}) - major_radius, p.y, 0}) - minor_radius; };
}

TEST(Torus, IsWholeUnderEverySolverAtAnySizeAndDistance) {
    for (const RootSolver solver : {SOLVER_FERRARI, SOLVER_VIETA, SOLVER_STURM}) {
        for (const double size : {1e-3, 1.0, 1e3}) {
            Object object = torus(0.75 * size, 0.3 * size);
            set_torus_solver(object, solver);
            expect_surface_of(tube(0.75, 0.3), object, size);
        }
    }
}

TEST(Torus, TakesAnyRadii) {
    expect_surface_of(tube(0, 1), torus(0, 1));
    EXPECT_EQ(torus(-2, -1).box, torus(2, 1).box);
    // The tube overlaps itself, and the lens that it covers twice is outside.
    const Vector x{1, 0, 0};
    // Along x the tube spans -3 to 1 and -1 to 3, so the ray from -5 crosses at 2, 4, 6 and 8.
    EXPECT_THAT(crossings_of(torus(1, 2), {-5 * x, x}), AreCrossings({{2, -x}, {4, x}, {6, -x}, {8, x}}));
    EXPECT_FALSE(is_inside(torus(1, 2), {}));
}

TEST(Torus, RefusesAnAxisThatIsNearlyNothing) {
    EXPECT_EXIT(torus(2, 1, {0, 1e-7, 0}), testing::ExitedWithCode(1), "Bad direction for torus");
}

}  // namespace
}  // namespace vistrel
