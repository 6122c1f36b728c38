// From a ray to a colour.
#pragma once

#include <optional>

#include "core/object.h"
#include "core/statistics.h"

namespace vistrel {

// What a ray has been through. The defaults are an eye ray's.
struct RayPath {
    int depth = 0;
    double weight = 1;  // of its colour in the pixel's
    double ior = 1;     // of the medium that it travels in
};

// The grid position of the sample being traced, which is all that a background expression sees.
struct SamplePosition {
    int column = 0, row = 0;
    int width = 1, height = 1;
};
inline SamplePosition current_sample;

// The ray has unit direction. `counter` is raised unless the path is already too deep.
Vector trace_ray(const Ray& ray, const RayPath& path, Counter& counter);

// The colour of a point of an object. Its normal may have any length.
Vector Shade(const Object& object, const SurfacePoint& point, const RayPath& path);

// The share of each colour that gets along a ray through transparent surfaces; nothing when it is blocked.
std::optional<Vector> compute_shadow_filter(Ray ray, double tmin, double tmax);

}  // namespace vistrel
