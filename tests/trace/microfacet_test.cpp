#include "trace/microfacet.h"

#include <gmock/gmock.h>

#include "core/numbers.h"

namespace vistrel {
namespace {

constexpr Vector NORMAL{0, 0, 1};

// Seen along the normal, with the light the given angle away from it.
double highlight(const Microfacet& distribution, double degrees, double light_degrees) {
    const double parameter = distribution.setup(degrees * PI / 180);
    const double light = light_degrees * PI / 180;
    return distribution.eval(NORMAL, {std::sin(light), 0, std::cos(light)}, NORMAL, parameter);
}

TEST(Microfacet, FallsToHalfItsPeakAtTheGivenAngle) {
    const struct {
        const Microfacet& distribution;
        double parameter_at_10_degrees;
        double peak;  // at 10 degrees
    } cases[] = {
        {PHONG_MICROFACET, 11.14, 1},
        {BLINN_MICROFACET, 45.28, 1},
        {GAUSSIAN_MICROFACET, 4.77, 1},
        {REITZ_MICROFACET, 0.0679, 1},
        {COOK_MICROFACET, 0.0412, 1 / (4 * PI * COOK_MICROFACET.setup(10 * PI / 180))},
    };
    for (const auto& [distribution, parameter, peak] : cases) {
        EXPECT_NEAR(distribution.setup(10 * PI / 180), parameter, parameter * 0.001);
        EXPECT_NEAR(highlight(distribution, 10, 0), peak, 1e-9);
        // The halfway vector lies 10 degrees from the normal, and Phong's mirrored view 20 from the light.
        EXPECT_NEAR(highlight(distribution, 10, 20), peak / 2, 1e-9);
    }
}

TEST(Microfacet, HasLimitsAtTheEndsOfItsAngles) {
    const double sharpest = std::numeric_limits<float>::max();
    EXPECT_EQ(PHONG_MICROFACET.setup(0), sharpest);
    EXPECT_EQ(BLINN_MICROFACET.setup(-1), sharpest);
    EXPECT_EQ(GAUSSIAN_MICROFACET.setup(0), sharpest);
    EXPECT_EQ(COOK_MICROFACET.setup(PI / 2), sharpest);
    EXPECT_EQ(highlight(PHONG_MICROFACET, 0, 0), 1);
    EXPECT_EQ(highlight(PHONG_MICROFACET, 0, 1), 0);
    EXPECT_EQ(highlight(PHONG_MICROFACET, 45, 91), 0);  // more than a right angle from the mirrored view

    // Past these, every light in front gets the whole highlight.
    EXPECT_EQ(PHONG_MICROFACET.setup(PI / 4), 0);
    EXPECT_EQ(BLINN_MICROFACET.setup(PI / 2), 0);
    EXPECT_EQ(highlight(PHONG_MICROFACET, 45, 80), 1);
    EXPECT_EQ(highlight(BLINN_MICROFACET, 90, 170), 1);
}

}  // namespace
}  // namespace vistrel
