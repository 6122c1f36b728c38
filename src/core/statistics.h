#pragma once

namespace vistrel {

using Counter = unsigned long;

// The counts of one frame.
struct Statistics {
    Counter eye_rays = 0;
    Counter shadow_rays = 0;  // every light considered, even one that needs no ray
    Counter reflected_rays = 0;
    Counter refracted_rays = 0;
    Counter jittered_rays = 0;  // pixels that adaptive antialiasing oversampled
    Counter queue_inserts = 0;  // one for each bound that a ray passed through
    Counter queue_resets = 0;
    Counter queue_max = 0;
    Counter bound_checks = 0;
};

inline Statistics statistics;

}  // namespace vistrel
