// What may follow the shape in an object.
#pragma once

#include "core/object.h"
#include "objects/solvers.h"

namespace vistrel {

// Moves the object with the bounds and clips that it has so far. One that is flattened vanishes, with a warning.
void transform_object(Object& object, const Transform& transform);

void set_object_bounds(Object& object, ObjectPtr bounds);
void set_object_clips(Object& object, ObjectPtr clips);

// Only a torus, a polynomial and a blob have a choice.
void set_root_solver(Object& object, RootSolver solver);

}  // namespace vistrel
