// One ray against one object, with everything that the object's record adds to its shape.
#pragma once

#include "core/hit_list.h"
#include "core/object.h"

namespace vistrel {

// While it is set, objects that cast no shadow are not there.
inline bool shadow_test_active = false;

// Adds the hits strictly between `tmin` and `tmax`, and says whether there were any. The ray has unit direction
// and is in the object's outer space, as are the distances and normals added.
bool intersect_object(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits);

// Whether `intersect_object` would do no more than call the shape's own operation and test the range.
inline bool is_bare_shape(const Object& object) {
    return !object.transform && !object.bounds && !object.clips && object.dither <= 0 &&
           (object.shading_flags & SHADE_CAST_SHADOW) != 0;
}

// `intersect_object` for the shape with its transform and clips alone: no dithering, shadow flag or bounding object.
bool intersect_shape(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits);

}  // namespace vistrel
