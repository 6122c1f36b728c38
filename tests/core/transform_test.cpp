/*
 * Checks transforms and bounding boxes against results worked out by hand. Each point case is run
 * forwards and then backwards, so a transform and its inverse are tested as a pair. Normals and
 * boxes, which do not move as plain points do, have tests of their own.
 */
#include "core/transform.h"

#include "core/bounds.h"
#include "core/numbers.h"
#include "support/vectors.h"

namespace vistrel {
namespace {

TEST(Vector, TooShortToNormaliseBecomesTheXAxis) {
    Vector v{3, 4, 0};
    EXPECT_EQ(VecNormalize(v), 5);
    EXPECT_THAT(v, IsNear({0.6, 0.8, 0}));

    testing::internal::CaptureStdout();
    EXPECT_EQ(normalized({0, 0, 0}), (Vector{1, 0, 0}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad length: 0 in VecNormalize\n");
}

TEST(Transform, MovesPointsAsWorkedOutByHand) {
    // Steps apply in the order x, y, z, and first argument first: the three quarter turns take the
    // y axis to z, to x and back to y, and a move before a doubling takes the origin to 2, not 1.
    // The shear's distinct digits tell its factors apart: x becomes 1 + 3 * 10 + 5 * 100 = 531.
    const struct {
        Transform transform;
        Vector from, to;
    } cases[] = {
        {make_rotate_transform({PI / 2, 0, 0}), {0, 1, 0}, {0, 0, 1}},
        {make_rotate_transform({PI / 2, PI / 2, PI / 2}), {0, 1, 0}, {0, 1, 0}},
        {make_axis_rotate_transform(normalized({1, 1, 1}), TWO_PI / 3), {1, 0, 0}, {0, 1, 0}},
        {compose_transform(make_translate_transform({1, 0, 0}), make_scale_transform({2, 2, 2})), {}, {2, 0, 0}},
        {*make_shear_transform({1, 2, 3, 4, 5, 6}), {1, 10, 100}, {531, 611, 142}},
        {make_canonical_transform({1, 1, 1}, {0, 1, 0}, 2, 4), {1, 5, 1}, {0, 0, 1}},
        {make_canonical_transform({}, {0, 0, -1}, 1, 1), {0, 1, -1}, {0, -1, 1}},
        {make_canonical_transform({}, {0, 0, 1 + 2e-16}, 1, 1), {1, 2, 3}, {1, 2, 3}},
        {make_canonical_transform({}, {0, 0, 1 - 1e-16}, 1, 1), {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& [transform, from, to] : cases) {
        EXPECT_THAT(transform_point(from, transform), IsNear(to));
        EXPECT_THAT(untransform_point(to, transform), IsNear(from));
    }
}

TEST(Transform, NormalsStayPerpendicularToTangents) {
    const Transform skew =
        compose_transform(*make_shear_transform({0.5, 0, 0.2, 1, 0, 0.3}), make_scale_transform({2, -1, 5}));
    Dice dice;
    const Vector tangent = dice.direction();
    // Perpendicular to the tangent by construction. Under an uneven scale, moving both as vectors
    // would in general lose that.
    const Vector normal = cross(tangent, dice.direction());
    EXPECT_NEAR(dot(transform_vector(tangent, skew), transform_normal(normal, skew)), 0, 1e-12);
    EXPECT_NEAR(dot(untransform_vector(tangent, skew), untransform_normal(normal, skew)), 0, 1e-12);
}

TEST(Transform, FlatteningHasNoInverse) {
    // Both x and y become x + y here, so whole lines fall on one point and no transform is
    // returned.
    EXPECT_FALSE(make_shear_transform({1, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(is_invertible(make_scale_transform({1, 0, 1})));
}

TEST(Bounds, CombineAndMove) {
    const BoundingBox unit{{0, 0, 0}, {1, 1, 1}};
    // A box is a low corner and an extent: this one spans 2 to 3, so the union's extent is 3.
    const BoundingBox apart{{2, 2, 2}, {1, 1, 1}};
    EXPECT_EQ(intersect_bounds(unit, apart), EMPTY_BOX);
    EXPECT_EQ(union_bounds(unit, apart), (BoundingBox{{0, 0, 0}, {3, 3, 3}}));
    EXPECT_THAT(transform_bounds(unit, make_rotate_transform({0, 0, PI / 4})).extent, IsNear({sqrt(2), sqrt(2), 1}));
    EXPECT_EQ(transform_bounds(unit, make_scale_transform({-2, 1, 1})), (BoundingBox{{-2, 0, 0}, {2, 1, 1}}));
    // Shrinking must not turn the unbounded box into a finite one.
    EXPECT_EQ(transform_bounds(UNBOUNDED, make_scale_transform(splat(1e-6))), UNBOUNDED);
}

}  // namespace
}  // namespace vistrel
