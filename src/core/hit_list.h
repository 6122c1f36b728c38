#pragma once

#include <array>
#include <cstddef>

#include "core/vector.h"

namespace vistrel {

struct Object;

inline constexpr size_t MAX_INTERSECTIONS = 32;

struct Intersection {
    double t;              // along the ray of whoever owns the list
    Vector normal;         // in the space of that ray; of any length, to either side
    Vector point;          // in the own space of `object`
    const Object* object;  // always a primitive, never the CSG object around it
};

// Hits in no particular order. Write `HitList hits;`: with braces the whole array would be cleared.
struct HitList {
    size_t count = 0;
    std::array<Intersection, MAX_INTERSECTIONS> entries;

    bool empty() const { return count == 0; }
    bool full() const { return count == MAX_INTERSECTIONS; }
    const Intersection* begin() const { return entries.data(); }
    const Intersection* end() const { return entries.data() + count; }
};

[[gnu::cold]] void add_to_full_list(HitList& hits, const Intersection& hit);

// A full list gives up the hits beyond the new one, so that its nearest is still right.
inline void add_intersection(HitList& hits, const Object& object, double t, const Vector& point, const Vector& normal) {
    if (hits.full()) return add_to_full_list(hits, {t, normal, point, &object});
    hits.entries[hits.count++] = {t, normal, point, &object};
}

inline void add_intersection(HitList& hits, const Intersection& hit) {
    add_intersection(hits, *hit.object, hit.t, hit.point, hit.normal);
}

}  // namespace vistrel
