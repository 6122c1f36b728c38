/*
 * Turns a viewpoint into a camera and sends rays through its pixels. Two cross products give the
 * view's axes, which the camera scales to the half sides of the picture. A jittered ray then adds
 * a random place within the pixel to the view direction.
 */
#include "trace/camera.h"

#include "core/errors.h"
#include "core/random.h"

namespace vistrel {

void check_view(const Viewpoint& view, bool needs_height) {
    if (!is_finite(view.from) || !is_finite(view.at) || !is_finite(view.up) || !std::isfinite(view.aspect)) {
        fatal(stderr, "The view is undefined: its from, at, up and aspect must be finite numbers\n");
    }
    // The tangent of an infinite angle is not a number, so this product tests the angle and the
    // distance together.
    const double half_height = view.distance * std::tan(view.angle);
    if (std::isnan(half_height) || (needs_height && half_height == 0)) {
        fatal(stderr, "The view has no height: its angle and its distance must not be 0\n");
    }
}

ViewAxes view_axes(const Viewpoint& view) {
    const Vector forward = normalized(view.at - view.from);
    const Vector right = normalized(cross(view.up, forward));
    return {right, normalized(cross(forward, right)), forward};
}

Camera make_camera(const Viewpoint& view, int width, int height) {
    const auto [right, up, forward] = view_axes(view);
    // At distance 1 the tangent is the half height: 45 degrees with an aspect of 1.5 gives half
    // sides of 1 and 1.5.
    const double half_height = std::tan(view.angle);
    return {view.from, forward, view.aspect * half_height * right, -half_height * up, width, height};
}

// Each coordinate draws a place of its own.
Ray jittered_ray(const Camera& camera, int column, int row) {
    Vector offset{};
    for (int axis = 0; axis < 3; ++axis) {
        // With a width of 4, column 1 starts at -0.5 and is 0.5 wide.
        const double u = camera.u(column) + get_random_uniform() * (2.0 / camera.width);
        const double v = camera.v(row) + get_random_uniform() * (2.0 / camera.height);
        offset[axis] = u * camera.screen_right[axis] + v * camera.screen_down[axis];
    }
    return {camera.eye, normalized(camera.view_dir + offset)};
}

}  // namespace vistrel
