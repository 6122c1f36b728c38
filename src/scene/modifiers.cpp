/*
 * Applies transforms, bounds, clips and a root solver to an object already made. Their order
 * matters: a transform also carries the bounds and clips attached before it, but not those
 * attached after. `box` is kept in the outer space and `own_bounds_box` in the object's own. An
 * object whose transform loses its inverse gets operations that find no hits.
 */
#include "scene/modifiers.h"

#include "core/errors.h"
#include "objects/shapes.h"

namespace vistrel {
namespace {

// An animation may scale an object through zero, where no ray can be carried into its own space.
constexpr ObjectOps VANISHED_OPS{
    [](const Object&, const ClipTree*, bool) {},
    [](const Object&, const Ray&, double, double, HitList&) { return false; },
    NeverInside,
};

// Goes down through bounds and clips without a word; the warning is left to `transform_object`.
void carry_object(Object& object, const Transform& transform) {
    object.box = transform_bounds(object.box, transform);
    if (!object.transform) object.transform = new_transform();
    *object.transform = compose_transform(*object.transform, transform);
    // Nothing here puts the old operations back, so a later transform cannot revive the object.
    if (!is_invertible(*object.transform)) object.ops = &VANISHED_OPS;
    if (object.bounds) carry_object(*object.bounds, transform);
    if (object.clips) carry_object(*object.clips, transform);
}

}  // namespace

// An object that has gone is not mentioned again, whatever moves it later, nor are its bounds and clips.
void transform_object(Object& object, const Transform& transform) {
    const bool was_drawn = object.ops != &VANISHED_OPS;
    carry_object(object, transform);
    if (was_drawn && object.ops == &VANISHED_OPS) {
        report_parse_warning("The object is left out of the picture: its transform has no inverse");
    }
}

void set_object_bounds(Object& object, ObjectPtr bounds) {
    // The bounds are given in outer space, so they are carried back: for an object moved 5 along
    // x, bounds from 4 to 6 become -1 to 1.
    const BoundingBox own_box = object.transform ? untransform_bounds(bounds->box, *object.transform) : bounds->box;
    object.own_bounds_box = allocate(intersect_bounds(bounds_in_own_space(object), own_box),
                                     [] { fatal(stdout, "Failed to allocate bounding object\n"); });
    object.box = intersect_bounds(object.box, bounds->box);
    // The depth must be read before the pointer is moved away below.
    object.depth = std::max(object.depth, depth_above(bounds->depth));
    object.bounds = std::move(bounds);
}

void set_object_clips(Object& object, ObjectPtr clips) {
    object.depth = std::max(object.depth, depth_above(clips->depth));
    object.clips = std::move(clips);
}

// Any other type ignores the request silently.
void set_root_solver(Object& object, RootSolver solver) {
    if (object.type == OBJ_TORUS) set_torus_solver(object, solver);
    if (object.type == OBJ_POLYNOMIAL) set_polynomial_solver(object, solver);
    if (object.type == OBJ_BLOB) set_blob_solver(object, solver);
}

}  // namespace vistrel
