// The record of every object in a scene, and the table of operations that makes it one shape or another.
//
// An object has an own space, in which its shape is defined. Its transform carries that into its outer space:
// the own space of its parent, or the world.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "core/allocate.h"
#include "core/bounds.h"
#include "core/errors.h"
#include "core/hit_list.h"
#include "core/settings.h"
#include "core/texture.h"
#include "core/transform.h"

namespace vistrel {

enum ObjectType : uint8_t {
    OBJ_SPHERE = 1,
    OBJ_POLYGON,
    OBJ_PATCH,
    OBJ_POLYNOMIAL,
    OBJ_FUNCTION,
    OBJ_BLOB,
    OBJ_CSG,
    OBJ_BOX,
    OBJ_CONE,
    OBJ_CYLINDER,
    OBJ_DISC,
    OBJ_HEIGHT_FIELD,
    OBJ_BEZIER,
    OBJ_PARABOLA,
    OBJ_SWEEP,
    OBJ_LATHE,
    OBJ_TORUS,
    OBJ_BOUNDING_NODE,
};

struct ClipTree;
struct Object;

void GenericCopy(const Object& source, Object& copy);

// Every point, ray and box here is in the object's own space.
struct ObjectOps {
    // Hands polygons to the scan converter. `invert` asks for inward normals.
    void (*render)(const Object& object, const ClipTree* clip, bool invert);

    // Adds the hits of a ray of unit direction, and says whether there were any. It may leave the test of the
    // range to the caller, who repeats it.
    bool (*intersect)(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits);

    bool (*inside)(const Object& object, const Vector& point);

    // A box around the surface and every point inside. Null when the object's `box` is one already.
    BoundingBox (*solid_box)(const Object& object) = nullptr;

    // Gives a copy its `data`.
    void (*copy)(const Object& source, Object& copy) = GenericCopy;
};

struct Object {
    const ObjectOps* ops = nullptr;
    std::shared_ptr<void> data;

    std::unique_ptr<Transform> transform;  // null for none
    std::unique_ptr<Object> bounds;        // what a ray must meet first; in the outer space
    std::unique_ptr<Object> clips;         // what a hit must lie in; in the outer space
    double dither = -1;                    // the probability of being tested, when above 0
    int shading_flags = SHADE_ALL;

    ObjectType type{};
    int u_steps = 8;
    int v_steps = 16;
    int depth = 1;  // levels of CSG, bounds and clips, down to the deepest primitive

    TexturePtr texture;              // null to inherit the parent's
    const Object* parent = nullptr;  // the CSG object of which this is a leaf

    BoundingBox box = UNBOUNDED;                  // holds every hit; in the outer space
    std::unique_ptr<BoundingBox> own_bounds_box;  // see `bounds_in_own_space`
};

using ObjectPtr = std::unique_ptr<Object>;

// The operations recurse through nested objects, and names can double an object line by line.
inline constexpr int MAX_OBJECT_DEPTH = 1000;
inline constexpr int MAX_OBJECT_RECORDS = 1000000;

// Made while reading this frame's scene, copies included.
inline int object_records = 0;

ObjectPtr new_object();

// The copy has its own transform, bounds and clips, and shares the rest.
ObjectPtr Copy_Object(const Object& source);

// One more than the deepest part; a scene error when that is too deep.
int depth_above(int deepest_part);

// Turns a new record into a shape.
template <typename Data>
void set_shape(Object& object, ObjectType type, const ObjectOps& ops, Data data, const char* out_of_memory) {
    object.type = type;
    object.ops = &ops;
    object.data = share(std::move(data), [=] { fatal(stdout, "%s", out_of_memory); });
}

template <typename Data>
const Data& data_of(const Object& object) {
    return *static_cast<const Data*>(object.data.get());
}

// Every copy of the object sees the change.
template <typename Data>
Data& mutable_data_of(Object& object) {
    return *static_cast<Data*>(object.data.get());
}

inline Vector to_own_space(const Object& object, const Vector& point) {
    return object.transform ? untransform_point(point, *object.transform) : point;
}

inline Vector to_outer_space(const Object& object, const Vector& point) {
    return object.transform ? transform_point(point, *object.transform) : point;
}

// The point is in the outer space.
inline bool is_inside(const Object& object, const Vector& point) {
    return object.ops->inside(object, to_own_space(object, point));
}

// Where the bounding object lies in the object's own space: the region in which to look for an implicit surface.
inline BoundingBox bounds_in_own_space(const Object& object) {
    return object.own_bounds_box ? *object.own_bounds_box : UNBOUNDED;
}

// The `inside` of a surface that encloses nothing.
bool NeverInside(const Object& object, const Vector& point);

// The `solid_box` of a shape whose inside has no end.
BoundingBox UnboundedSolid(const Object& object);

}  // namespace vistrel
