#include "core/numbers.h"
#include "objects/shapes.h"
#include "support/vectors.h"
#include "trace/intersect_object.h"

namespace vistrel {
namespace {

using testing::DoubleEq;
using testing::ElementsAreArray;
using testing::IsEmpty;

ObjectPtr sphere(const Vector& center, double radius) {
    ObjectPtr object = new_object();
    make_sphere(*object, center, radius);
    return object;
}

TEST(Sphere, IsMetWhereTheRayIsOneRadiusFromTheCenter) {
    const ObjectPtr ball = sphere({1, 2, 3}, 2);
    const struct {
        Ray ray;
        double tmin, tmax;
        std::vector<double> distances;
    } cases[] = {
        {{{1, 2, -7}, {0, 0, 1}}, 0, 100, {8, 12}},
        {{{1, 2, 3}, {0, 0, 1}}, 0.001, 100, {2}},    // from within, only the far side
        {{{3, 2, -7}, {0, 0, 1}}, 0, 100, {10, 10}},  // touching, twice
        {{{3.001, 2, -7}, {0, 0, 1}}, 0, 100, {}},    // passing by
        {{{1, 2, -7}, {0, 0, 1}}, 8, 12, {}},         // the bounds themselves are left out
        {{{1, 2, -7}, {0, 0, 1}}, 9, 100, {12}},
        {{{1, 2, -7}, {0, 0, -1}}, 0, 100, {}},  // behind the eye
    };
    for (const auto& [ray, tmin, tmax, distances] : cases) {
        HitList hits;
        EXPECT_EQ(ball->ops->intersect(*ball, ray, tmin, tmax, hits), !distances.empty());
        std::vector<double> found;
        for (const Intersection& hit : hits) {
            found.push_back(hit.t);
            EXPECT_THAT(hit.point, IsNear(ray.at(hit.t)));
            EXPECT_THAT(hit.normal, IsNear(ray.at(hit.t) - Vector{1, 2, 3}));
            EXPECT_EQ(hit.object, ball.get());
        }
        EXPECT_THAT(found, ElementsAreArray(distances)) << ray.origin << " " << ray.direction;
    }
}

// Points computed on the surface must count as inside, so the squared radius has some slack.
TEST(Sphere, HoldsThePointsWithinItsSquaredRadiusAndALittle) {
    const ObjectPtr ball = sphere({1, 0, 0}, 1);
    EXPECT_TRUE(is_inside(*ball, {1, 0, 0}));
    EXPECT_TRUE(is_inside(*ball, {1 + std::sqrt(1.001) - 1e-9, 0, 0}));
    EXPECT_FALSE(is_inside(*ball, {1 + std::sqrt(1.001) + 1e-9, 0, 0}));

    // Its own transform is undone before the test.
    ball->transform = std::make_unique<Transform>(make_scale_transform({3, 1, 1}));
    EXPECT_TRUE(is_inside(*ball, {5.9, 0, 0}));
    EXPECT_FALSE(is_inside(*ball, {1, 1.1, 0}));
}

}  // namespace
}  // namespace vistrel
