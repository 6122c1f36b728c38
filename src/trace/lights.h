#pragma once

#include "core/vector.h"

namespace vistrel {

enum LightKind { LIGHT_POINT = 150, LIGHT_SPOT = 151 };

struct Light {
    LightKind kind;
    Vector color;  // tints highlights only
    Vector position;
    double intensity = 1;  // of a point light

    // A spot is at full strength inside the one cone about its direction, and dark outside the other.
    Vector direction = {};
    double exponent = 0;
    double cos_angle = 0;
    double cos_falloff = 0;
};

void add_light(const Vector& color, const Vector& position);
void add_white_light(const Vector& position);
// The angles are in degrees.
void add_spot_light(const Vector& color, const Vector& position, const Vector& at, double exponent, double angle,
                    double falloff);

// Dims each point light by the square root of the number of lights.
void normalize_light_intensity();

double compute_spot_factor(const Light& spot, const Vector& point);

}  // namespace vistrel
