#pragma once

#include "core/settings.h"
#include "core/transform.h"

namespace vistrel {

// From the world to homogeneous screen coordinates. Divided by the fourth, x and y are pixels to the right of and
// above the picture's centre. The fourth is 0 at the eye and 1 on the projection plane, where z is 0.
Transform make_view_transform(const Viewpoint& view);

}  // namespace vistrel
