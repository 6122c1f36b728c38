/*
 * Decides whether a ray reaches an object, then finds its hits in the object's own space and
 * carries them back. The cheap refusals come first: shadow flag, dithering, bounding object.
 * Bounding objects go through the same refusals, so they may be nested.
 */
#include "trace/intersect_object.h"

#include "core/random.h"

namespace vistrel {
namespace {

bool passes_bounds(const Object& bounds, const Ray& ray, double tmin, double tmax);

// Whether the ray gets as far as the object's shape.
bool takes_part(const Object& object, const Ray& ray, double tmin, double tmax) {
    if (shadow_test_active && (object.shading_flags & SHADE_CAST_SHADOW) == 0) return false;
    // A dither of 0 means no dithering, not an object that is never there, and it draws no random
    // number.
    if (object.dither > 0 && object.dither < get_random_uniform()) return false;
    return !object.bounds || passes_bounds(*object.bounds, ray, tmin, tmax);
}

// A ray passes by crossing the bounding object, or by lying wholly within it.
bool passes_bounds(const Object& bounds, const Ray& ray, double tmin, double tmax) {
    if (!takes_part(bounds, ray, tmin, tmax)) return false;
    HitList scratch;
    return intersect_shape(bounds, ray, tmin, tmax, scratch) ||
           (is_inside(bounds, ray.at(tmin)) && is_inside(bounds, ray.at(tmax)));
}

}  // namespace

bool intersect_shape(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto [own_ray, scale] = object.transform ? untransform_ray(ray, *object.transform) : CarriedRay{ray, 1};
    HitList own_hits;
    // Distances along the own ray are `scale` times the outer ones: at scale 0.5 the range 2 to 10
    // is searched as 1 to 5, and a hit at 3 comes back as 6.
    object.ops->intersect(object, own_ray, tmin * scale, tmax * scale, own_hits);

    bool found = false;
    for (Intersection hit : own_hits) {
        if (object.transform) {
            hit.t /= scale;
            hit.normal = transform_normal(hit.normal, *object.transform);
        }
        if (!(tmin < hit.t && hit.t < tmax)) continue;
        // The clips are tested at the outer point, so this object's transform does not move them.
        if (object.clips && !is_inside(*object.clips, ray.at(hit.t))) continue;
        add_intersection(hits, hit);
        found = true;
    }
    return found;
}

bool intersect_object(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    return takes_part(object, ray, tmin, tmax) && intersect_shape(object, ray, tmin, tmax, hits);
}

}  // namespace vistrel
