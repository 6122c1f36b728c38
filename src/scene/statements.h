// What the statements of a scene do to the world and to the settings.
#pragma once

#include <string>

#include "core/object.h"
#include "expr/node.h"

namespace vistrel {

// An object for which the table has no room is left out with a warning.
void add_object(ObjectPtr object);
void add_bounding_slab(const Vector& normal);
void set_background(Expr expression);
void set_max_trace_depth(double depth);

// These yield to the command line.
void set_resolution(int width, int height);
void set_file_flush(int count);
void set_dither_rays(double scale);
void set_dither_objects(double scale);

// These choose the files and frames of the whole run, and so count in the first reading only.
void set_outfile(const std::string& base);
void set_start_frame(int frame);

}  // namespace vistrel
