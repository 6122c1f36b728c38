// Value noise on a lattice that repeats every 1024 units, and its relatives.
#pragma once

#include <cstdint>

#include "core/vector.h"

namespace vistrel {

// From 0 to 1.
double noise_lattice_value(int64_t ix, int64_t iy, int64_t iz);

// The number of octaves that a scene means by any number: at least 1.
int octave_count(double number);

// From 0 to 1. Each octave has twice the detail and half the weight of the one before.
double noise_octaves(const Vector& point, int octaves);

// Three such values.
Vector noise_vector(const Vector& point, int octaves);

// The unit normal of a surface on which rings spread from five fixed centres.
Vector apply_ripples(const Vector& point, Vector normal, double frequency, double phase, double bump_scale);

// Moves a point at random, by up to `reach` either way along each axis.
Vector add_random_offset(Vector point, const Vector& reach);

// A triangle wave: 0 at whole numbers, 1 at halves.
double compute_sawtooth(double x);

}  // namespace vistrel
