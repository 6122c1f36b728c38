// The preview screen: the picture in 256 colours, while it is rendered.
#pragma once

#include "core/vector.h"

namespace vistrel {

// Sets the mode that `settings.display` asks for, which clears the screen, and loads the palette.
void init_display();

// Chooses the scale at which an image of this size fits the screen. It keeps its proportions and never grows.
void set_preview_scale(int width, int height);

// Column and row are the image's, from its top left corner. A negative one counts as 0; what falls past the right or
// the bottom of the screen is not drawn.
void display_pixel(int column, int row, const Vector& color);

// Goes back to text mode, after a key if asked to wait for one.
void close_display(bool wait);

}  // namespace vistrel
