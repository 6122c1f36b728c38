/*
 * Makes and copies object records, drawing each from one counted allocator, so nested bounds and
 * clips use up the scene's limit too. A copy starts as a blank record, takes the source's fields,
 * and gets its `data` last, from the shape's own operation.
 */
#include "core/object.h"

namespace vistrel {
namespace {

ObjectPtr allocate_object(const char* out_of_memory) {
    // Counted before the test, so record 1000000 still passes and the next one ends the program.
    if (++object_records > MAX_OBJECT_RECORDS) {
        report_parse_error("Too many objects: a scene may make %d, counting copies and the parts of objects",
                           MAX_OBJECT_RECORDS);
    }
    return allocate(Object{}, [=] { fatal(stdout, "%s", out_of_memory); });
}

template <typename Part>
std::unique_ptr<Part> copy_part(const std::unique_ptr<Part>& part) {
    if (!part) return nullptr;
    return allocate(*part, [] { fatal(stdout, "Failed to allocate transform data\n"); });
}

// Needs a source with `ops` set. `parent` is not carried over and stays null in the copy.
ObjectPtr copy_object(const Object& source, const char* out_of_memory) {
    ObjectPtr copy = allocate_object(out_of_memory);
    copy->ops = source.ops;
    copy->type = source.type;
    copy->dither = source.dither;
    copy->shading_flags = source.shading_flags;
    copy->u_steps = source.u_steps;
    copy->v_steps = source.v_steps;
    copy->depth = source.depth;
    copy->texture = source.texture;
    copy->box = source.box;
    copy->own_bounds_box = copy_part(source.own_bounds_box);
    copy->transform = copy_part(source.transform);
    if (source.bounds) copy->bounds = copy_object(*source.bounds, "Failed to allocate bounding object\n");
    if (source.clips) copy->clips = copy_object(*source.clips, "Failed to allocate clipping object\n");
    source.ops->copy(source, *copy);
    return copy;
}

}  // namespace

ObjectPtr new_object() { return allocate_object("Failed to allocate object memory\n"); }

ObjectPtr Copy_Object(const Object& source) { return copy_object(source, "Failed to allocate object memory\n"); }

// Shares the data by reference count, so it lives until its last holder goes.
void GenericCopy(const Object& source, Object& copy) { copy.data = source.data; }

// A deepest part of 999 gives 1000, the last depth allowed; a part of 1000 is refused.
int depth_above(int deepest_part) {
    if (deepest_part >= MAX_OBJECT_DEPTH) {
        report_parse_error("Object nested too deeply: CSG, bounds and clips may have %d levels", MAX_OBJECT_DEPTH);
    }
    return deepest_part + 1;
}

bool NeverInside(const Object& /*object*/, const Vector& /*point*/) { return false; }

BoundingBox UnboundedSolid(const Object& /*object*/) { return UNBOUNDED; }

}  // namespace vistrel
