/*
 * Checks how lights share their intensity and how a spot fades with the angle from its axis. The
 * lights live in the global world, so the tests clear that list before filling it.
 */
#include "trace/lights.h"

#include <gmock/gmock.h>

#include "core/numbers.h"
#include "support/fatal.h"
#include "support/vectors.h"
#include "trace/world.h"

namespace vistrel {
namespace {

TEST(Lights, ShareOutTheirStrength) {
    // With the spot added, these make 1, 4 and 5 lights, with intensities 1, 0.5 and about 0.447.
    for (const int count : {0, 3, 4}) {
        world.lights.clear();
        for (int i = 0; i < count; ++i) add_white_light({0, 10, 0});
        add_spot_light(splat(1), {0, 10, 0}, {}, 10, 0.35, 0.35);
        normalize_light_intensity();
        for (const Light& light : world.lights) EXPECT_DOUBLE_EQ(light.intensity, 1 / std::sqrt(count + 1.0));
    }
    // Relies on the last round having left 4 + 1 = 5 lights, so this one would be the sixth.
    EXPECT_FATAL(add_white_light({}), "Too many lights: 5\n");
}

// At a point on the floor, the given number of degrees away from the axis of a spot that looks straight down.
double spot_factor_at(const Light& spot, double degrees) {
    // Holds only for a spot 10 above the origin and aimed at it: 15 degrees lands at x = 2.68.
    return compute_spot_factor(spot, {10 * std::tan(degrees * PI / 180), 0, 0});
}

TEST(Lights, SpotIsSharpWithinOneConeAndDarkOutsideTheOther) {
    world.lights.clear();
    add_spot_light(splat(1), {0, 10, 0}, {0, 0, 0}, 10, 0.35, 0.35);
    const Light& narrow = world.lights.back();
    EXPECT_THAT(narrow.direction, IsNear({0, -1, 0}));
    // The cosine of 0.35 degrees.
    EXPECT_DOUBLE_EQ(narrow.cos_angle, 0.9999813422410571);
    EXPECT_NEAR(spot_factor_at(narrow, 0.2), std::pow(std::cos(0.2 * PI / 180), 10), 1e-12);
    EXPECT_EQ(spot_factor_at(narrow, 0.5), 0);
    EXPECT_EQ(compute_spot_factor(narrow, {0, 10, 0}), 1);  // at the light itself

    add_spot_light(splat(1), {0, 10, 0}, {0, 0, 0}, 2, 10, 20);
    const Light& soft = world.lights.back();
    const auto smooth = [](double t) { return (3 - 2 * t) * t * t; };
    const double cosine = std::cos(15 * PI / 180);
    // Runs from 0 at the outer cone to 1 at the inner, in cosines rather than degrees: about 0.581
    // here, smoothed to 0.621, for a factor near 0.58.
    const double t = (cosine - std::cos(20 * PI / 180)) / (std::cos(10 * PI / 180) - std::cos(20 * PI / 180));
    EXPECT_NEAR(spot_factor_at(soft, 15), cosine * cosine * smooth(t), 1e-12);
    EXPECT_NEAR(spot_factor_at(soft, 5), std::pow(std::cos(5 * PI / 180), 2), 1e-12);
    EXPECT_EQ(spot_factor_at(soft, 25), 0);
}

}  // namespace
}  // namespace vistrel
