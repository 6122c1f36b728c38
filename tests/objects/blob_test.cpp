/*
 * Checks blobs against their fields written out by hand. A component's field falls from its
 * strength at the centre or axis to 0 at its radius, and the surface lies where the sum equals the
 * threshold. The expected functions are negative inside the solid and zero on its surface.
 */
#include "objects/shapes.h"
#include "support/solids.h"

namespace vistrel {
namespace {

using Components = std::vector<BlobComponent>;

Object blob(double threshold, Components components, double size = 1) {
    // Strengths and threshold stay as they are, so the shape keeps its form at each size.
    for (auto& [kind, p1, p2, strength, radius] : components) {
        p1 = size * p1;
        p2 = size * p2;
        radius *= size;
    }
    Object object;
    make_blob(object, threshold, components);
    return object;
}

double bump(double distance, double radius) { return square(std::max(0.0, 1 - square(distance / radius))); }

TEST(Blob, SumsItsFieldsUnderEverySolverAtAnySizeAndDistance) {
    // The sphere of strength -1 takes away from the sum. The one of radius 0 adds nothing, so the
    // expected field leaves it out.
    const Components components{{BLOB_CYLINDER, {0, 0, -0.57}, {0, 0, 0.57}, 1, 0.6},
                                {BLOB_SPHERE, {0.5, 0, 0}, {}, 1, 0.75},
                                {BLOB_SPHERE, {0.5, 0.5, 0}, {}, -1, 0.75},
                                {BLOB_SPHERE, {0, 0, 0}, {}, 1, 0}};
    const Field field = [](const Vector& p) {
        return 0.25 - bump(length({p.x, p.y, std::max(0.0, std::abs(p.z) - 0.57)}), 0.6) -
               bump(length(p - Vector{0.5, 0, 0}), 0.75) + bump(length(p - Vector{0.5, 0.5, 0}), 0.75);
    };
    for (const auto& [solver, size] : {std::pair{SOLVER_FERRARI, 1.0}, {SOLVER_VIETA, 1e-4}, {SOLVER_STURM, 1e4}}) {
        Object object = blob(0.25, components, size);
        set_blob_solver(object, solver);
        expect_surface_of(field, object, size);
    }
}

TEST(Blob, ACylinderHasOneFieldWhereItsBodyMeetsItsEnd) {
    const Object rod = blob(0.5, {{BLOB_CYLINDER, {0, 0, 0}, {0, 0, 2}, 1, 1}});
    // Here (1 - r^2)^2 = 0.5, so r is about 0.541. If body and end both counted at z = 0, the
    // doubled field would move the surface out to 0.707.
    const double radius = std::sqrt(1 - std::sqrt(0.5));
    const Vector x{1, 0, 0};
    for (const double z : {0, 1, 2}) {
        EXPECT_THAT(crossings_of(rod, {{-5, 0, z}, x}), AreCrossings({{5 - radius, -x}, {5 + radius, x}}));
        EXPECT_TRUE(is_inside(rod, {radius, 0, z}));
        EXPECT_FALSE(is_inside(rod, {radius + 0.001, 0, z}));
    }
}

TEST(Blob, AThresholdOfZeroShowsTheReachAndTakesInAllOfSpace) {
    const Object ball = blob(0, {{BLOB_SPHERE, {}, {}, 1, 1}});
    // The surface for threshold 0 is expected where the field is 1e-9, just short of the radius.
    // Further out the field is 0, which still meets the threshold, so those points are inside.
    expect_surface_of([](const Vector& p) { return length(p) - std::sqrt(1 - std::sqrt(1e-9)); }, ball);
    EXPECT_TRUE(is_inside(ball, {9, 9, 9}));
    EXPECT_EQ(ball.ops->solid_box(ball), UNBOUNDED);
}

TEST(Blob, DegenerateComponents) {
    EXPECT_EXIT(blob(0.5, {{BLOB_CYLINDER, {1, 2, 3}, {1, 2, 3}, 1, 1}}), testing::ExitedWithCode(1),
                "Degenerate cylindrical blob");
    testing::internal::CaptureStderr();
    // A negative radius draws a warning and then counts by its size, so -2 gives a box of radius
    // 2.
    EXPECT_EQ(blob(0.5, {{BLOB_SPHERE, {}, {}, 1, -2}}).box, box_around({}, 2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Degenerate blob element\n");
}

}  // namespace
}  // namespace vistrel
