#pragma once

#include "core/settings.h"
#include "core/vector.h"

namespace vistrel {

// The unit axes of the view, which both renderers share.
struct ViewAxes {
    Vector right, up, forward;
};

ViewAxes view_axes(const Viewpoint& view);

// Ends the run on a view of which there is no picture. The ray tracer has one of angle 0, where every ray goes
// through the middle, but scan conversion divides by the height of the view.
void check_view(const Viewpoint& view, bool needs_height);

// The picture lies at distance 1 from the eye, and spans the two screen vectors either way from its centre.
struct Camera {
    Vector eye;
    Vector view_dir;
    Vector screen_right;
    Vector screen_down;
    int width, height;

    double u(int column) const { return 2.0 * column / width - 1; }
    double v(int row) const { return 2.0 * row / height - 1; }
};

Camera make_camera(const Viewpoint& view, int width, int height);

// Through the top left corner of a pixel.
inline Ray corner_ray(const Camera& camera, int column, int row) {
    const Vector through =
        camera.view_dir + camera.u(column) * camera.screen_right + camera.v(row) * camera.screen_down;
    return {camera.eye, normalized(through)};
}

// Through a random place in a pixel.
Ray jittered_ray(const Camera& camera, int column, int row);

}  // namespace vistrel
