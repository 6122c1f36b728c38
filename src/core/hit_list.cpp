/*
 * Keeps the nearest hit right in a full list: the new hit overwrites every farther entry, and
 * `count` stays unchanged.
 */
#include "core/hit_list.h"

#include <utility>

#include "core/errors.h"

namespace vistrel {

void add_to_full_list(HitList& hits, const Intersection& hit) {
    static bool reported = false;
    if (!std::exchange(reported, true)) warn(stderr, "Information loss: too many intersections\n");
    for (Intersection& entry : hits.entries) {
        if (entry.t > hit.t) entry = hit;
    }
}

}  // namespace vistrel
