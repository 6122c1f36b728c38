// The open quadrics of revolution: cylinder, cone and parabola.
#pragma once

#include "objects/axial.h"

namespace vistrel {

// In canonical space the surface is x^2 + y^2 = z2 z^2 + z1 z + z0, from z = `bottom` up to 1, where its radius is 1.
struct Quadric {
    Transform canonical_transform;
    double z2 = 0, z1 = 0, z0 = 0;
    double bottom = 0;

    // Negative inside.
    double value(const Vector& p) const { return p.x * p.x + p.y * p.y - ((z2 * p.z + z1) * p.z + z0); }

    // Half the gradient.
    Vector normal(const Vector& p) const { return {p.x, p.y, -(z2 * p.z + z1 / 2)}; }
};

// For objects whose data is a `Quadric`.
bool QuadricIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits);
bool QuadricInside(const Object& object, const Vector& point);

// `make_vertex` for a canonical point. A tip, where the surface has no width, points down the axis.
ScanVertex QuadricVertex(const Object& object, const Vector& point, bool invert);

}  // namespace vistrel
