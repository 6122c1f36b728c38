// Polynomials and functions, against surfaces whose crossings are known.
#include <numeric>

#include "core/numbers.h"
#include "objects/shapes.h"
#include "support/formula.h"
#include "support/vectors.h"
#include "trace/intersect_object.h"

namespace vistrel {
namespace {

using namespace formula;
using testing::DoubleNear;
using testing::IsEmpty;
using testing::Pointwise;

// The ray starts at x = -5 with a direction of length 1, so a crossing at x is expected at the
// distance x + 5: the plane x = 1 at 6.
constexpr Ray ALONG_X{{-5, 0, 0}, {1, 0, 0}};

ObjectPtr polynomial(const Formula& expression) {
    ObjectPtr object = new_object();
    make_polynomial(*object, expression.node);
    return object;
}

ObjectPtr function(const Formula& expression, const BoundingBox& box = UNBOUNDED) {
    ObjectPtr object = new_object();
    make_function(*object, expression.node);
    object->box = box;
    // Both boxes start equal because nothing is transformed yet. A test that sets a transform
    // afterwards has to bring the world box or the own-space box back in step by hand.
    object->own_bounds_box = std::make_unique<BoundingBox>(box);
    return object;
}

// Sorting makes the result independent of the order in which hits were added. A crossing nearer
// than 0.001 is not asked for.
std::vector<double> crossings(const Object& object, const Ray& ray) {
    HitList hits;
    intersect_object(object, ray, 0.001, 1e6, hits);
    std::vector<double> distances;
    for (const Intersection& hit : hits) distances.push_back(hit.t);
    std::ranges::sort(distances);
    return distances;
}

// Pointwise also compares the lengths, so a missing crossing fails as surely as an extra one or
// one that is off by more than 1e-6.
auto AreAt(const std::vector<double>& distances) { return Pointwise(DoubleNear(1e-6), distances); }

// Random rays from near, far and within, and a grid of them with one through the origin.
std::vector<Ray> test_rays() {
    Dice dice;
    std::vector<Ray> rays;
    for (const double distance : {0.2, 5.0, 5000.0}) {
        for (int i = 0; i < 40; ++i) rays.push_back(dice.ray_from(distance, 1));
    }
    // These rays start at (0, 0, -5) and pass z = 0 at (0.3 * column, 0.3 * row), up to 0.9 out.
    // Row and column 0 run through the origin, while the corner rays pass 1.23 from it and so miss
    // a unit sphere.
    for (int row = -3; row <= 3; ++row) {
        for (int column = -3; column <= 3; ++column)
            rays.push_back({{0, 0, -5}, normalized({0.3 * column, 0.3 * row, 5})});
    }
    return rays;
}

// A real sphere supplies the expected distances for the same rays, misses included, so the object
// has to agree on which rays hit nothing as well.
void expect_unit_sphere(const Object& object) {
    const ObjectPtr sphere = new_object();
    make_sphere(*sphere, {}, 1);
    for (const Ray& ray : test_rays()) {
        ASSERT_THAT(crossings(object, ray), AreAt(crossings(*sphere, ray)));
        HitList hits;
        intersect_object(object, ray, 0.001, 1e6, hits);
        // On a unit sphere about the origin the outward normal equals the point itself, so this
        // checks the direction of the normal and the stored hit point together.
        for (const Intersection& hit : hits) ASSERT_THAT(normalized(hit.normal), IsNear(hit.point, 1e-6));
    }
    // The squared radii are 0.75 and 1.08, one on either side of 1.
    EXPECT_TRUE(is_inside(object, {0.5, 0.5, 0.5}));
    EXPECT_FALSE(is_inside(object, {0.6, 0.6, 0.6}));
}

TEST(FunctionSurface, EveryWayToWriteASphereGivesThatSphere) {
    // The value is that of radius_squared, but written as products of two separate sums rather
    // than as squares.
    const Formula overshooting = x * (x + 0) + y * (y + 0) + z * (z + 0);
    // Each expression is zero just where the squared radius is 1 and negative within. The one with
    // TOK_FABS gives 0.7 - 0.7 there, and its other root would need a squared radius of -0.4, so
    // no second shell appears.
    for (const Formula& expression :
         {radius_squared - 1, call(TOK_SQRT, overshooting) - 1, 1 - 1 / radius_squared, 1 - raised(overshooting, -1),
          call(TOK_LN, overshooting), call(TOK_LOG, radius_squared), raised(overshooting, 1.5) - 1,
          raised(radius_squared, 40) - 1, call(TOK_ATAN, 50 * (radius_squared - 1)),
          call(TOK_FABS, radius_squared - 0.3) - 0.7}) {
        // The first box touches the sphere on all six sides, the second leaves wide empty space
        // around it. Neither may change the crossings.
        expect_unit_sphere(*function(expression, box_around({}, 1)));
        expect_unit_sphere(*function(expression, box_around({}, 30)));
    }
}

TEST(FunctionSurface, FindsCrossingsAndNothingElse) {
    // With |x * x - 1| = 0.44, x * x is 1.44 or 0.56, hence four crossings. The root of x + 0.1
    // equals 0.5 at x = 0.15. The tangent and 1 / x also change sign at poles within the box, and
    // those jumps must not be reported.
    const std::pair<Formula, std::vector<double>> cases[] = {
        {x, {5}},
        {1e-12 * (x * x - 1), {4, 6}},
        {call(TOK_FABS, x * x - 1) - 0.44, {3.8, 5 - std::sqrt(0.56), 5 + std::sqrt(0.56), 6.2}},
        {x - 0.3 + 0.5 * call(TOK_FABS, x - 0.3) + 2 * (x - x), {5.3}},
        {raised(x + 0.1, 0.5) - 0.5, {5.15}},
        {call(TOK_TAN, x) - 1, {5 + PI / 4}},
        {1 / x - 1, {6}},
        {x / call(TOK_FABS, x), {}},
        {raised(x - 0.3, 2), {}},
        {x * y - y * x, {}},
        {x * x - x * x + 1e-12, {}},
        {x * INFINITE - x * INFINITE, {}},
    };
    for (const auto& [expression, distances] : cases) {
        // The empty lists cover a jump from -1 to 1 that has no zero between, a square that
        // touches zero without changing sign, and expressions that are zero or 1e-12 all along the
        // ray.
        EXPECT_THAT(crossings(*function(expression, box_around({}, 2)), ALONG_X), AreAt(distances));
    }
}

TEST(FunctionSurface, KeepsTheNearestCrossingsWhenThereAreTooMany) {
    std::vector<double> nearest;
    // Along the ray x + 5 equals t, so the sine is zero at multiples of PI / 10. The zero at t = 0
    // lies before the range and is left out, hence the count from 1.
    for (size_t i = 1; i <= MAX_INTERSECTIONS; ++i) nearest.push_back(static_cast<double>(i) * PI / 10);
    EXPECT_THAT(crossings(*function(call(TOK_SIN, 10 * (x + 5))), ALONG_X), AreAt(nearest));
}

TEST(FunctionSurface, IsSoughtOnlyWithinItsRange) {
    // Along the ray the planes lie at 0.005, 2, 6, 99 and 101. The first comes before the search
    // starts, with or without a box. Without one, 101 is past the end, and the box of 2 keeps x =
    // 1 alone.
    const Formula planes = (x + 4.995) * (x + 3) * (x - 1) * (x - 94) * (x - 96);
    EXPECT_THAT(crossings(*function(planes), ALONG_X), AreAt({2, 6, 99}));
    EXPECT_THAT(crossings(*function(planes, box_around({}, 2)), ALONG_X), AreAt({6}));
    EXPECT_THAT(crossings(*function(planes, box_around({}, 200)), ALONG_X), AreAt({2, 6, 99, 101}));

    // Bounds without a box lie in the outer space, where the planes are twice as far out.
    const ObjectPtr object = function(planes);
    // The scale puts the planes at x = -9.99, -6, 2, 188 and 192. Bounds keep what lies where they
    // are negative: -3 < x < 3 leaves 2, at distance 7, and x > 3 leaves 188 and 192.
    object->transform = std::make_unique<Transform>(make_scale_transform(splat(2)));
    object->bounds = polynomial(x * x - 9);
    EXPECT_THAT(crossings(*object, ALONG_X), AreAt({7}));
    object->bounds = polynomial(3 - x);
    EXPECT_THAT(crossings(*object, ALONG_X), AreAt({193, 197}));
    object->bounds = polynomial(x - 3);
    // From x = -5 the plane at -6 would be behind the ray, so this one starts at -9 and meets -6
    // and 2, both below the bound of 3.
    EXPECT_THAT(crossings(*object, {{-9, 0, 0}, {1, 0, 0}}), AreAt({3, 11}));
}

// Without bounds the search starts at 0.01, where x is exactly -4.99 along the ray.
TEST(FunctionSurface, HasARootAtTheVeryStartOfItsRange) {
    // One expression rises from its zero and the other falls, and there is no earlier value whose
    // sign could be compared. Multiplying by x - 1 checks that the search goes on past such a
    // root.
    for (const Formula& plane : {x + 4.99, -4.99 - x}) {
        EXPECT_THAT(crossings(*function(plane), ALONG_X), AreAt({0.01}));
        EXPECT_THAT(crossings(*function(plane * (x - 1)), ALONG_X), AreAt({0.01, 6}));
    }
}

TEST(FunctionSurface, StaysInItsBoxWhenTurned) {
    const ObjectPtr floor = function(y, box_around({}, 1));
    floor->transform = std::make_unique<Transform>(make_rotate_transform({0, PI / 4, 0}));
    *floor->own_bounds_box = untransform_bounds(floor->box, *floor->transform);
    // The point (0.9, 0.9) is within 1 of the centre on both world axes, while 1.1 is not. The
    // own-space box encloses the turned world box and is larger, so the world box still has its
    // say.
    EXPECT_THAT(crossings(*floor, {{0.9, 5, 0.9}, {0, -1, 0}}), AreAt({5}));
    EXPECT_THAT(crossings(*floor, {{1.1, 5, 0}, {0, -1, 0}}), IsEmpty());
}

TEST(PolynomialSurface, ASphereOfAnyEvenOrderIsThatSphere) {
    // The orders are 2, 4 and 6. The higher ones add complex roots along a ray, which must not
    // turn up as crossings.
    for (const double power : {1, 2, 3}) expect_unit_sphere(*polynomial(raised(radius_squared, power) - 1));
}

// A product of planes has every coefficient, and each factor tells where a ray crosses it.
TEST(PolynomialSurface, EveryOrderAndSolverFindsAProductOfPlanes) {
    Dice dice;
    std::vector<Vector> normals;
    Formula product = 1;
    for (int order = 1; order <= 7; ++order) {
        const Vector n = normals.emplace_back(dice.direction());
        // The product keeps growing from one round to the next, one plane at a time, and `normals`
        // grows with it, so both describe the same set of planes. Each plane lies 0.5 from the
        // origin.
        product = product * (n.x * x + n.y * y + n.z * z - 0.5);
        const ObjectPtr object = polynomial(product);
        for (const Ray& ray : test_rays()) {
            std::vector<double> distances;
            for (const Vector& normal : normals) {
                const double t = (0.5 - dot(normal, ray.origin)) / dot(normal, ray.direction);
                // This matches the start of the range in crossings(), without which a plane behind
                // or at the origin of the ray would be expected in vain.
                if (t > 0.001) distances.push_back(t);
            }
            std::ranges::sort(distances);
            for (const RootSolver solver : {SOLVER_FERRARI, SOLVER_VIETA, SOLVER_STURM}) {
                set_polynomial_solver(*object, solver);
                ASSERT_THAT(crossings(*object, ray), AreAt(distances)) << "order " << order;
            }
        }
    }
}

// Without factors, only its equation says where the surface is. Each term is worked out here on its own, and a hit's
// value has to be small beside the largest of them, as rounding leaves it.
TEST(PolynomialSurface, HitsOfTheSeventhOrderLieOnTheSurface) {
    const ObjectPtr object =
        polynomial(raised(x, 7) - 3 * x * x * raised(y, 3) * z * z + raised(y, 5) * z - raised(z, 3) + x * y - 0.5);
    const auto terms = [](const Vector& p) {
        // These terms have to stay in step with the polynomial above, since they are the
        // independent check on it.
        return std::array{std::pow(p.x, 7),
                          -3 * p.x * p.x * std::pow(p.y, 3) * p.z * p.z,
                          std::pow(p.y, 5) * p.z,
                          -std::pow(p.z, 3),
                          p.x * p.y,
                          -0.5};
    };
    const auto value_at = [&](const Vector& p) {
        const auto each = terms(p);
        // The start value has to be a double: with a plain 0 the sum would be cut to an integer at
        // each step.
        return std::accumulate(each.begin(), each.end(), 0.0);
    };
    for (const Ray& ray : test_rays()) {
        const std::vector<double> found = crossings(*object, ray);
        for (const double t : found) {
            const auto each = terms(ray.at(t));
            // The projection compares sizes but the term comes back with its sign, hence the abs
            // below. The constant -0.5 keeps the largest at 0.5 or more, so the tolerance cannot
            // shrink to zero.
            const double largest = std::ranges::max(each, {}, [](double term) { return std::abs(term); });
            ASSERT_LE(std::abs(value_at(ray.at(t))), 1e-9 * std::abs(largest)) << ray.origin << ray.direction;
        }
        // Each change of sign along the first stretch of the ray is one of the hits.
        constexpr double STEP = 0.01;
        for (double t = 0.001; t < 20; t += STEP) {
            // A zero counts as positive. Two roots within one step leave the sign as it was and
            // are not asked for, so this finds missing hits but does not count them.
            if ((value_at(ray.at(t)) < 0) == (value_at(ray.at(t + STEP)) < 0)) continue;
            const auto near_t = [&](double hit) { return t <= hit && hit <= t + STEP; };
            ASSERT_TRUE(std::ranges::any_of(found, near_t)) << t << ' ' << ray.origin << ray.direction;
        }
    }
}

TEST(PolynomialSurface, IsSolvedAtTheDegreeItHasAlongTheRay) {
    for (const double order : {2, 3, 4, 5, 7}) {
        // On the ray y is 0, so the power of y drops out and x - 1 remains, whatever the order of
        // the whole polynomial. A solver given the full order would face leading coefficients of
        // zero.
        EXPECT_THAT(crossings(*polynomial(raised(y, order) + x - 1), ALONG_X), AreAt({6}));
    }
    // Here nothing depends on t: y is zero all along the ray and -1 is zero nowhere. Both have to
    // count as a miss.
    EXPECT_THAT(crossings(*polynomial(y), ALONG_X), IsEmpty());
    EXPECT_THAT(crossings(*polynomial(-1), ALONG_X), IsEmpty());
}

TEST(PolynomialSurface, HasANormalAtATripleRoot) {
    HitList hits;
    // The gradient, 3 * (x + y)^2 * (1, 1, 0), vanishes on the surface itself, so the direction of
    // the normal cannot be read from its value at the hit.
    ASSERT_TRUE(intersect_object(*polynomial(raised(x + y, 3)), ALONG_X, 0.001, 1e6, hits));
    EXPECT_THAT(normalized(hits.entries[0].normal), IsNear(normalized({1, 1, 0})));
}

TEST(ImplicitSurfaces, DoNotShadowThemselvesAtAnyScale) {
    const Formula ball = raised(radius_squared, 3) - 1;
    Dice dice;
    for (const double scale : {0.01, 1000.0}) {
        for (const ObjectPtr& object : {polynomial(ball), function(ball, box_around({}, 2))}) {
            object->transform = std::make_unique<Transform>(make_scale_transform(splat(scale)));
            // The transform is assigned directly, so the world box has to be moved here too. The
            // bounds in own space stay as they are.
            object->box = transform_bounds(object->box, *object->transform);
            for (int i = 0; i < 50; ++i) {
                const Ray ray = dice.ray_from(5000, scale / 2);
                const Vector point = ray.at(crossings(*object, ray).at(0));
                // The cross product is tangent to the ball, and the added hundredth lifts the ray
                // about 0.6 degrees off it. Such a ray leaves a convex ball for good, so a
                // crossing could only be the surface it started from.
                const Vector grazing = normalized(cross(point, dice.direction())) + 0.01 * normalized(point);
                ASSERT_NEAR(length(point) / scale, 1, 1e-8);
                ASSERT_THAT(crossings(*object, {point, normalized(grazing)}), IsEmpty());
            }
        }
    }
}

// Each kind counts a margin outside its surface as inside: 0.001 of the value of a function, 1e-10 of a polynomial, and
// 1e-6 of the field of a blob, whose field is 1 - 2e-6 + 1e-12 at 0.001 from its centre here.
TEST(ImplicitSurfaces, CountAThinLayerOutsideTheSurfaceAsInside) {
    const ObjectPtr plane = function(x), flat = polynomial(x), ball = new_object();
    // A blob with a threshold of 1 and a single component of strength 1 reaches it just at its
    // centre. At 0.0005 the field is about 1 - 5e-7, within the margin, and at 0.001 it falls
    // short by 2e-6.
    make_blob(*ball, 1, std::vector<BlobComponent>{{BLOB_SPHERE, {}, {}, 1, 1}});
    const std::tuple<const Object*, double, bool> cases[] = {
        {plane.get(), 0.000999, true}, {plane.get(), 0.001, false}, {flat.get(), 0, true},
        {flat.get(), 0.99e-10, true},  {flat.get(), 1e-10, false},  {ball.get(), 0.0005, true},
        {ball.get(), 0.001, false},
    };
    for (const auto& [object, distance, inside] : cases) {
        EXPECT_EQ(is_inside(*object, {distance, 0, 0}), inside) << object->type << ' ' << distance;
    }
}

TEST(ImplicitSurfaces, NeedBoundsToBeScanConverted) {
    testing::internal::CaptureStderr();
    // A box reaching 250000 each way still counts as unbounded. The polynomial has to return after
    // its message rather than exit, or the second line would not be written.
    for (const ObjectPtr& object : {polynomial(x), function(x, box_around({}, 250000))}) {
        object->ops->render(*object, nullptr, false);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cant render unbounded polynomial\nCant render unbounded function\n");
}

}  // namespace
}  // namespace vistrel
