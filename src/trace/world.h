// The scene of one frame, as both renderers read it.
#pragma once

#include <vector>

#include "core/object.h"
#include "expr/node.h"
#include "trace/hierarchy.h"
#include "trace/lights.h"

namespace vistrel {

struct World {
    std::vector<ObjectPtr> objects;  // in the order written, until the hierarchy sorts them
    std::vector<Light> lights;
    std::vector<Vector> slab_normals;  // of unit length
    Hierarchy hierarchy;
};

// What a ray sees when it misses everything. It lasts from frame to frame until the scene gives another.
struct Background {
    Vector color = {};
    Expr expr = nullptr;  // takes the place of the colour when ray tracing
};

inline World world;
inline Background background;

}  // namespace vistrel
