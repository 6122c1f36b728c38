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

// The same for the shape with its transform and clips alone: no dithering, shadow flag or bounding object.
bool intersect_shape(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits);

}  // namespace vistrel
