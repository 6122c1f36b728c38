/*
 * Tests where rays cross Bezier patches. Nets of sixteen control points go both to the object
 * under test and to a plain evaluator, which samples the surface on an even grid and joins the
 * samples into triangles. Random rays compare the two, while aimed rays look for gaps and double
 * hits at seams. Fatal input is tried in child processes.
 */
#include "objects/shapes.h"
#include "support/triangles.h"

namespace vistrel {
namespace {

using testing::ExitedWithCode;
using testing::IsEmpty;
using testing::SizeIs;

using Net = std::vector<Vector>;

constexpr Vector DOWN{0, -1, 0};

// Over the square from -1 to 1, with u along x and v along z.
Net net_of_heights(const std::array<double, 16>& heights) {
    Net net;
    // Evenly spaced points make x = 2u - 1 and z = 2v - 1 on the surface, whatever the heights
    // are. The size of the net so far is the index of the next height.
    for (const double z : {-3, -1, 1, 3}) {
        for (const double x : {-3, -1, 1, 3}) net.push_back({x / 3, heights.at(net.size()), z / 3});
    }
    return net;
}

Net wavy_net() { return net_of_heights({0, 1, -1, 0, 0.5, -1, 1, 0.2, -0.3, 1, 0.5, -1, 0, 0.4, -0.6, 0.3}); }

// Its first row is a single point.
Net pointed_net() {
    Net net = wavy_net();
    // This shrinks the edge v = 0 to one point, so a triangle with two corners on it has no area.
    std::fill_n(net.begin(), 4, Vector{0, 0.5, -1});
    return net;
}

Net scaled(Net net, double factor) {
    for (Vector& point : net) point = factor * point;
    return net;
}

Object patch(int type, double flatness, int u_limit, int v_limit, const Net& net) {
    Object object;
    make_bezier(object, type, flatness, u_limit, v_limit, net);
    return object;
}

// Weights the points by cubic Bernstein polynomials, with u running within a row of four and v
// from row to row. The weights sum to 1; at u = v = 0 only net[0] counts.
Vector point_of(const Net& net, double u, double v) {
    const auto bernstein = [](double t) {
        const double s = 1 - t;
        return std::array{s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    };
    Vector sum{};
    for (size_t i = 0; i < 16; ++i) sum += bernstein(u)[i % 4] * bernstein(v)[i / 4] * net[i];
    return sum;
}

std::vector<Triangle> even_triangles(const Net& net, int u_limit, int v_limit) {
    // Steps that are powers of two add up without rounding, so the loops end at 1 and neighbours
    // share exact corners. Limits of 1 and 3 give 2 by 8 cells, or 32 triangles.
    const double du = std::ldexp(1, -u_limit);
    const double dv = std::ldexp(1, -v_limit);
    std::vector<Triangle> triangles;
    for (double u = 0; u < 1; u += du) {
        for (double v = 0; v < 1; v += dv) {
            triangles.push_back({point_of(net, u, v), point_of(net, u + du, v), point_of(net, u + du, v + dv)});
            triangles.push_back({point_of(net, u, v), point_of(net, u + du, v + dv), point_of(net, u, v + dv)});
        }
    }
    return triangles;
}

// The parameter is the patch type.
using Bezier = testing::TestWithParam<int>;
INSTANTIATE_TEST_SUITE_P(, Bezier, testing::Values(1, 2));

TEST_P(Bezier, WithoutFlatnessIsCutEvenlyToTheLimits) {
    Dice dice;
    for (const Net& net : {wavy_net(), pointed_net()}) {
        for (const auto& [u_limit, v_limit] : {std::pair{0, 0}, {2, 0}, {1, 3}, {3, 3}, {9, 0}, {0, 12}}) {
            const Object object = patch(GetParam(), 0, u_limit, v_limit, net);
            const std::vector<Triangle> triangles = even_triangles(net, u_limit, v_limit);
            for (int i = 0; i < 500; ++i) {
                const Ray ray = dice.ray_from(dice.between(0.2, 3), 1);
                const double tmin = dice.between(0, 1);
                const double tmax = dice.between(1, 6);
                ASSERT_THAT(crossings_of(object, ray, tmin, tmax),
                            AreCrossings(crossings_of(triangles, ray, tmin, tmax)));
            }
        }
    }
}

// The net lies in the plane y = 0, but its edge v = 0 bulges out to z = -1.75, beyond the ray at
// -1.2. With a flatness above 0 it passes as flat uncut, and its two triangles end at z = -1. With
// flatness 0 it is cut to the limits and follows the bulge.
TEST_P(Bezier, APlanarNetIsItsTwoCornerTriangles) {
    Net bulging = net_of_heights({});
    bulging[1].z = bulging[2].z = -2;
    const Ray at_the_bulge{{0, 1, -1.2}, DOWN};
    EXPECT_THAT(crossings_of(patch(GetParam(), 1e-9, 3, 3, bulging), at_the_bulge), IsEmpty());
    EXPECT_THAT(crossings_of(patch(GetParam(), 0, 3, 3, bulging), at_the_bulge), SizeIs(1));
}

TEST_P(Bezier, NoRaySlipsThroughAnEdgeOrACornerAtAnySize) {
    for (const double size : {1e-5, 1.0, 3.0}) {
        for (const Net& net : {scaled(wavy_net(), size), scaled(net_of_heights({}), size)}) {
            const Object object = patch(GetParam(), 0, 3, 3, net);
            for (const Vector& target : corners_and_edges_of(even_triangles(net, 3, 3))) {
                for (const Vector& direction : {DOWN, Vector{0.1, -1, 0}, Vector{0.1, 1, 0.1}}) {
                    ASSERT_TRUE(is_hit_at(object, target, direction)) << target << " along " << direction;
                }
            }
        }
    }
}

// One triangle from each of the 64 strips in u has its tip at the point that the ray goes through.
TEST_P(Bezier, TrianglesThatShareAPointReportOneHit) {
    EXPECT_THAT(crossings_of(patch(GetParam(), 0, 6, 6, pointed_net()), {{0, 5, -1}, DOWN}), SizeIs(1));
}

// A ray from above the surface to below it has to cross it. These are aimed at the seams.
TEST_P(Bezier, PiecesOfDifferentSizesLeaveNoCracks) {
    Dice dice;
    const Net net = wavy_net();
    for (const auto& [u_limit, v_limit] : {std::pair{6, 6}, {2, 5}, {5, 3}}) {
        const Object object = patch(GetParam(), 0.06, u_limit, v_limit, net);
        for (int i = 0; i < 2000; ++i) {
            // Seams run from 3/16 to 13/16. As 11 is odd, i = 0 puts 3/16 on u and i = 11 puts it
            // on v.
            const double seam = (3 + i % 11) / 16.0;
            const double along = dice.between(0.2, 0.8);
            const Vector target = i % 2 == 0 ? point_of(net, seam, along) : point_of(net, along, seam);
            const Vector direction = normalized(DOWN + dice.within(0.2));
            const Vector origin = target + dice.within(0.003) - 5 * direction;
            // A fold adds crossings in pairs, so the count stays odd unless a hit is lost or
            // counted twice.
            ASSERT_EQ(crossings_of(object, {origin, direction}).size() % 2, 1) << target << " along " << direction;
        }
    }
}

// With flatness 0 these limits are fatal, so the flatness has to stop the cutting. It shrinks with
// the net. The ray starts one unit above its target, hence a distance of 1, give or take twice the
// flatness.
TEST_P(Bezier, FlatnessEndsTheCuttingWhateverTheLimitsAndTheSize) {
    for (const double size : {1e-3, 1.0}) {
        const Net net = scaled(pointed_net(), size);
        const Vector target = point_of(net, 0.3, 0.6);
        const auto crossings = crossings_of(patch(GetParam(), 1e-3 * size, 32767, 32767, net), {target - DOWN, DOWN});
        ASSERT_THAT(crossings, SizeIs(1));
        EXPECT_NEAR(crossings[0].t, 1, 2e-3 * size);
    }
}

TEST(BezierErrors, AreFatal) {
    EXPECT_EXIT(patch(1, 0, 1, 1, Net(15)), ExitedWithCode(1),
                "Must be 16 points on a Bezier patch, there are only: 15");
    EXPECT_EXIT(patch(1, 0, 1, 1, scaled(wavy_net(), NAN)), ExitedWithCode(255), "finite distance apart");
    // The first pair asks for 2^22 cells and the last for 2^21, while {0, 12} is accepted above.
    for (const auto& limits : {std::pair{11, 11}, {32767, 32767}, {0, 21}}) {
        EXPECT_EXIT(patch(2, 0, limits.first, limits.second, wavy_net()), ExitedWithCode(255), "cut too finely");
    }
    // Making the patch does not check its type, so this can stand outside EXPECT_EXIT; the first
    // ray ends the program.
    const Object unknown = patch(3, 0, 1, 1, wavy_net());
    EXPECT_EXIT(crossings_of(unknown, {{}, DOWN}), ExitedWithCode(1), "^Bad patch type: 3\n$");
}

}  // namespace
}  // namespace vistrel
