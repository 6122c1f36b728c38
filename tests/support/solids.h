// Holding a shape against a solid that is known by its signed distance, or by any function negative within it.
#pragma once

#include <functional>

#include "support/triangles.h"

namespace vistrel {

using Field = std::function<double(const Vector&)>;

// Where the field changes sign within two units of the origin. A chord shorter than a step may be overlooked.
inline std::vector<double> march(const Field& field, const Ray& ray, double tmin) {
    constexpr double STEP = 0.0203;
    const auto inside = [&](double t) { return field(ray.at(t)) < 0; };
    const double closest = -dot(ray.origin, ray.direction);
    std::vector<double> distances;
    for (double t = std::max(closest - 2, tmin); t < closest + 2; t += STEP) {
        const bool was_inside = inside(t);
        if (inside(t + STEP) == was_inside) continue;
        double before = t;
        for (double step = STEP / 2; step > 1e-10; step /= 2) {
            if (inside(before + step) == was_inside) before += step;
        }
        distances.push_back(before);
    }
    return distances;
}

// From near, far and within: at random, ever closer to level, and in grids about each axis, whose symmetry is
// what upsets a closed form.
inline std::vector<Ray> searching_rays() {
    Dice dice;
    std::vector<Ray> rays;
    for (const double distance : {0.5, 5.0, 5000.0}) {
        for (int i = 0; i < 40; ++i) {
            rays.push_back(dice.ray_from(distance, 1));
            const Vector level = normalized(dice.direction() * Vector{1, std::pow(0.4, i), 1});
            rays.push_back({dice.within(1) - distance * level, level});
        }
        for (const Vector& axis : {Vector{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}) {
            const Vector right{axis.y, axis.z, axis.x};
            for (const double row : {-0.57, -0.13, 0.0, 0.13, 0.83}) {
                for (const double column : {-0.13, 0.0, 0.57}) {
                    const Vector target = column * right + row * cross(axis, right);
                    rays.push_back({distance * axis, normalized(target - distance * axis)});
                    rays.push_back({target + distance * axis, -axis});
                }
            }
        }
    }
    return rays;
}

// No crossing is missed and no hit is off the surface. The shape is `size` times as large as the field's solid.
inline void expect_surface_of(const Field& field, const Object& object, double size = 1) {
    constexpr double TMIN = 0.001;
    for (const Ray& ray : searching_rays()) {
        std::vector<double> hits;
        for (const Crossing& hit : crossings_of(object, {size * ray.origin, ray.direction}, size * TMIN)) {
            hits.push_back(hit.t / size);
            ASSERT_NEAR(field(ray.at(hits.back())), 0, 1e-5) << ray.origin << ray.direction;
        }
        for (const double t : march(field, ray, TMIN)) {
            ASSERT_THAT(hits, testing::Contains(testing::DoubleNear(t, 1e-5))) << ray.origin << ray.direction;
        }
    }
}

}  // namespace vistrel
