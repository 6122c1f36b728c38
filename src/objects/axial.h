// What the shapes built about an axis share. Each is defined in a canonical space, where its axis is z.
#pragma once

#include "core/object.h"
#include "objects/shapes.h"
#include "objects/tessellate.h"

namespace vistrel {

struct Axis {
    Vector direction;  // of unit length
    double length;
};

// Nothing when the vector is too short to be a shape's axis.
inline std::optional<Axis> axis_along(Vector v) {
    if (length(v) < MIN_SHAPE_SIZE) return std::nullopt;
    const double former_length = VecNormalize(v);
    return Axis{v, former_length};
}

// A ray in a shape's canonical space, which reports its hits back in the object's own.
struct CanonicalRay {
    CanonicalRay(const Ray& ray, const Transform& canonical) : own_ray(ray), frame(canonical) {
        const CarriedRay carried = transform_ray(ray, canonical);
        origin = carried.ray.origin;
        direction = carried.ray.direction;
        scale = carried.scale;
    }

    Vector at(double t) const { return origin + t * direction; }

    // The distance and the normal are canonical.
    void add_hit(HitList& hits, const Object& object, double t, const Vector& normal) const {
        const double own_t = t / scale;
        add_intersection(hits, object, own_t, own_ray.at(own_t), untransform_normal(normal, frame));
    }

    const Ray& own_ray;
    const Transform& frame;
    Vector origin, direction;
    double scale;  // canonical distances are this many times the own ones
};

// `make_vertex` for a point and a normal in canonical space.
inline ScanVertex make_canonical_vertex(const Object& object, const Transform& canonical, const Vector& point,
                                        const Vector& normal, bool invert) {
    return make_vertex(object, untransform_point(point, canonical), untransform_normal(normal, canonical), invert);
}

}  // namespace vistrel
