// Triangles for surfaces that are known only as the level set of a function.
#pragma once

#include "core/csg_node.h"
#include "core/object.h"

namespace vistrel {

// The box and the points are in the object's own space.
struct LevelSet {
    BoundingBox box;
    double threshold;
    double (*value)(const Object& object, const Vector& point);
    Vector (*normal)(const Object& object, const Vector& point);  // outwards, of any length
};

// Cuts the box into `u_steps` cubes along x and `v_steps` along y and z, and draws where the surface crosses them.
void polygonize_grid(const Object& object, const LevelSet& surface, const ClipTree* clip, bool invert);

}  // namespace vistrel
