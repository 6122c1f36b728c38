// One ray against the whole scene.
#pragma once

#include <optional>

#include "core/hit_list.h"

namespace vistrel {

// Makes room for walks of the hierarchy, by the capacities in the settings.
void allocate_walk_space();

// The nearest hit strictly between `tmin` and `tmax`. The ray has unit direction. Never called from within itself:
// textures cast their rays only after the hit is found.
std::optional<Intersection> intersect_scene(const Ray& ray, double tmin, double tmax);

}  // namespace vistrel
