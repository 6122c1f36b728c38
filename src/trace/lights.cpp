/*
 * Fills the world's list of lights and works out how strongly a spot shines on a point. Angles
 * become cosines when a spot is added, so that shading can compare them with a dot product.
 * Intensities depend on the final number of lights, so they are to be normalized after the last
 * one is added.
 */
#include "trace/lights.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "trace/world.h"

namespace vistrel {
namespace {

Light& append_light(LightKind kind, const Vector& color, const Vector& position, const Vector& at) {
    if (std::ssize(world.lights) == settings.max_lights) fatal(stderr, "Too many lights: %d\n", settings.max_lights);
    world.lights.push_back(
        {.kind = kind, .color = color, .position = position, .direction = normalized(at - position)});
    return world.lights.back();
}

double smooth_step(double low, double high, double x) {
    if (x < low) return 0;
    if (x > high) return 1;
    // Reached only when x equals both limits, where the division below would be 0 / 0.
    if (low == high) return 0;
    const double t = (x - low) / (high - low);
    return (3 - 2 * t) * t * t;
}

}  // namespace

void add_light(const Vector& color, const Vector& position) { append_light(LIGHT_POINT, color, position, {}); }

void add_white_light(const Vector& position) { add_light(splat(1), position); }

void add_spot_light(const Vector& color, const Vector& position, const Vector& at, double exponent, double angle,
                    double falloff) {
    Light& spot = append_light(LIGHT_SPOT, color, position, at);
    spot.exponent = exponent;
    // A wider angle has a smaller cosine, so the falloff cone gives the low limit of the step and
    // this one the high limit.
    spot.cos_angle = std::cos(angle * PI / 180);
    spot.cos_falloff = std::cos(falloff * PI / 180);
}

void normalize_light_intensity() {
    const auto count = static_cast<double>(world.lights.size());
    // Four lights get 0.5 each; with no lights the loop does not run, so the 0 / 0 is never worked
    // out.
    for (Light& light : world.lights) light.intensity = std::sqrt(count) / count;
}

double compute_spot_factor(const Light& spot, const Vector& point) {
    constexpr double AT_THE_LIGHT = 0.0001;
    const Vector from_light = point - spot.position;
    const double distance = length(from_light);
    if (distance < AT_THE_LIGHT) return 1;
    const double cosine = dot(spot.direction, from_light / distance);
    if (cosine <= 0) return 0;
    // An inner cone wider than 90 degrees has a negative cosine and gets no soft edge, as points
    // behind the spot have already been given 0.
    const double edge = spot.cos_angle > 0 ? smooth_step(spot.cos_falloff, spot.cos_angle, cosine) : 1;
    return std::pow(cosine, spot.exponent) * edge;
}

}  // namespace vistrel
