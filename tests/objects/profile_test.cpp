// Sweeps and lathes.
#include "objects/profile.h"

#include "objects/shapes.h"
#include "support/solids.h"

namespace vistrel {
namespace {

using testing::ExitedWithCode;
using testing::IsEmpty;
using Points = std::vector<Vector>;

constexpr Vector X{1, 0, 0};
constexpr Vector Y{0, 1, 0};
constexpr Vector Z{0, 0, 1};

// The profile lies in the plane z = 0, and by default the sweep carries it to z = 2.
Object sweep(int type, const Points& points, const Vector& sweep_vector = 2 * Z) {
    Object object;
    make_sweep(object, type, sweep_vector, points);
    return object;
}

Object lathe(int type, Points points, double size = 1, const Vector& axis = Y) {
    // The points are a copy, so scaling them leaves the caller's profile alone. The axis is not
    // scaled with them.
    for (Vector& point : points) point = size * point;
    Object object;
    make_lathe(object, type, axis, points);
    return object;
}

double radius_of(const Vector& p) { return length({p.x, 0, p.z}); }

TEST(Sweep, ASquareIsATubeOpenAtBothEnds) {
    // X is given twice, which makes a segment of no length that must do no harm. Repeating the
    // first point closes the outline.
    const Object tube = sweep(PROFILE_LINEAR, {{}, X, X, X + Y, Y, {}});
    EXPECT_THAT(crossings_of(tube, {{-5, 0.5, 1}, X}), AreCrossings({{5, -X}, {6, X}}));
    EXPECT_THAT(crossings_of(tube, {{-5, 0.5, 2.1}, X}), IsEmpty());
    // This ray runs along the tube at (0, 0.5), passing both ends without meeting a cap.
    EXPECT_THAT(crossings_of(tube, {{0, 0.5, -5}, Z}), IsEmpty());
    // The point is on the edge where two faces meet, and a slanting ray must not slip through
    // between them.
    EXPECT_TRUE(is_hit_at(tube, {1, 1, 1}, {-1, -3, 0.1}));
    EXPECT_TRUE(is_inside(tube, {0.5, 0.5, 1}));
    EXPECT_FALSE(is_inside(tube, {0.5, 0.5, -0.2}));
    EXPECT_FALSE(is_inside(tube, {-0.5, 0.5, 1}));
}

TEST(Sweep, ThreePointsOfASplineAreAParabola) {
    // With x = 2u - 1 and y = (1 - u)^2 - 2u(1 - u) + u^2 the curve is y = x * x. At y = 0.25 it
    // is crossed at x = -0.5 and 0.5.
    const Object trough = sweep(PROFILE_QUADRATIC, {Y - X, -Y, Y + X});
    EXPECT_THAT(crossings_of(trough, {{-5, 0.25, 1}, X}),
                AreCrossings({{4.5, normalized(-X - Y)}, {5.5, normalized(X - Y)}}));
    // Two points have no inner one to bend towards, so a quadratic sweep of them has no surface. A
    // lathe, below, takes them as a straight line.
    EXPECT_THAT(crossings_of(sweep(PROFILE_QUADRATIC, {-Y, Y}), {{-5, 0, 1}, X}), IsEmpty());
}

TEST(Sweep, ATinyOneIsStillHit) { EXPECT_TRUE(is_hit_at(sweep(PROFILE_LINEAR, {-1e-7 * Y, 1e-7 * Y}), Z, X)); }

TEST(Sweep, TheInsideOfAnOpenProfileHasNoEnd) {
    const Object open = sweep(PROFILE_LINEAR, {{}, X, X + Y, Y});
    // The side at x = 0 is missing, so nothing separates the square from the space to its left,
    // even 500 away. A finite box would cut that space off.
    EXPECT_TRUE(is_inside(open, {-500, 0.5, 1}));
    EXPECT_EQ(open.ops->solid_box(open), UNBOUNDED);
}

TEST(Sweep, InsideIsRightAtTheHeightOfAJointOrACrest) {
    // The joints lie halfway along the inner edges, at heights 0.9, 0.1 and -0.7, and the ends
    // meet at 0.1. Counting a joint twice, or not at all, would swap inside and outside.
    const Points outline{{0.7, 0.1, 0}, {0.7, 0.9, 0}, {-0.7, 0.9, 0}, {-0.7, -0.7, 0}, {0.7, -0.7, 0}, {0.7, 0.1, 0}};
    const Object ring = sweep(PROFILE_QUADRATIC, outline);
    // (0.9 - 0.7) / 2 differs from 0.1 in the last bits, and the midpoint of an edge can come out
    // as either, so both are tried.
    for (const double y : {0.1, (0.9 - 0.7) / 2, 0.9, -0.7}) EXPECT_FALSE(is_inside(ring, {-2, y, 1})) << y;
    for (const double y : {0.1, (0.9 - 0.7) / 2}) EXPECT_TRUE(is_inside(ring, {0, y, 1})) << y;
}

TEST(Lathe, LevelRaysAndTipsLeaveNoGaps) {
    const struct {
        int type;
        Points profile;
        Field field;
    } cases[] = {
        // A can with a pointed lid.
        {PROFILE_LINEAR,
         {-Y, X - Y, X, X, Y},
         [](const Vector& p) {
             // The floor is at y = -1, the wall at radius 1 and the lid where radius + y = 1. The
             // largest of the three is negative just within the can.
             return std::max({-1 - p.y, radius_of(p) - 1, radius_of(p) + p.y - 1});
         }},
        // A spindle.
        {PROFILE_QUADRATIC, {-Y, 2 * X, Y}, [](const Vector& p) { return radius_of(p) - 1 + square(p.y); }},
        // A dome, mirrored, whose repeated points make corners.
        {PROFILE_QUADRATIC,
         {-Y, -Y, -X - Y, -X - Y, Y - X / 2, Y},
         [](const Vector& p) {
             // The side runs straight from radius 1 at the floor to 0.75 at y = 0. Above it 1 - r
             // = (1 + u)^2 / 4 and y = 1 - (1 - u)^2, which gives the root. Both formulas yield 0
             // at 0.75.
             const double r = radius_of(p);
             return std::max(-1 - p.y, p.y - (r < 0.75 ? 1 - square(2 - 2 * std::sqrt(1 - r)) : 3 - 4 * r));
         }},
        // A ring that rises and falls within one segment.
        {PROFILE_QUADRATIC,
         {0.2 * X - Y, X - Y, X - Y, 0.6 * X + Y, 0.2 * X - Y, 0.2 * X - Y},
         [](const Vector& p) {
             // This is 0 at the crest, where y is 0.5, and 1 at both rims, where y is -1. The
             // parabola meets the straight sides at 0.5, where both formulas give 0.
             const double across = std::abs(radius_of(p) - 0.6) / 0.4;
             return std::max(-1 - p.y, p.y - (across < 0.5 ? 0.5 - 2 * square(across) : 1 - 2 * across));
         }},
    };
    for (const auto& [type, profile, field] : cases) {
        // The larger solid is a million times the smaller, so a tolerance that ignores size would
        // show at one end or the other.
        for (const double size : {1e-3, 1e3}) expect_surface_of(field, lathe(type, profile, size), size);
    }
}

TEST(Lathe, NegativeRadiiMakeTheSameSolid) {
    // The solid is radius + |y| < 1, so at y = 0.5 the wall stands at radius 0.5.
    const Object mirrored = lathe(PROFILE_LINEAR, {-Y, -X, Y});
    EXPECT_THAT(crossings_of(mirrored, {{-5, 0.5, 0}, X}),
                AreCrossings({{4.5, normalized(Y - X)}, {5.5, normalized(Y + X)}}));
    EXPECT_TRUE(is_inside(mirrored, {0.4, 0.5, 0}));
    EXPECT_FALSE(is_inside(mirrored, {0.6, 0.5, 0}));
}

TEST(Lathe, TwoPointsStandOnTheAxisGiven) {
    // The radius is 1 although given as -1, and the height runs from 0 to 2. The axis gives a
    // direction alone: were its length of 3 to count, the ray at x = 2.1 would still hit.
    const Object pipe = lathe(PROFILE_QUADRATIC, {-X, 2 * Y - X}, 1, 3 * X);
    EXPECT_THAT(crossings_of(pipe, {{1.9, -5, 0}, Y}), AreCrossings({{4, -Y}, {6, Y}}));
    EXPECT_THAT(crossings_of(pipe, {{2.1, -5, 0}, Y}), IsEmpty());
}

TEST(Profile, AnAxisOfNoLengthIsDegenerate) {
    // The two refusals differ in exit code, 1 for the sweep and 255 for the lathe.
    EXPECT_EXIT(sweep(PROFILE_LINEAR, {X, Y}, {}), ExitedWithCode(1), "Degenerate sweep");
    EXPECT_EXIT(lathe(PROFILE_LINEAR, {X, Y}, 1, {}), ExitedWithCode(255), "Degenerate lathe axis");
}

}  // namespace
}  // namespace vistrel
