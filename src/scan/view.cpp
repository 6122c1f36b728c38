/*
 * Builds the matrix that takes world points to homogeneous screen coordinates, by composing simple
 * steps in the order they apply.
 */
#include "scan/view.h"

#include "core/errors.h"
#include "trace/camera.h"

namespace vistrel {

Transform make_view_transform(const Viewpoint& view) {
    if (view.from == view.at) fatal(stdout, "Eye position is same as point of interest\n");
    check_view(view, true);
    const double half_height = view.distance * std::tan(view.angle);

    const auto [right, up, forward] = view_axes(view);
    const double scale_y = view.yres / (2 * half_height);
    // At 320 by 200 with an aspect of 1.6, both scales come out equal.
    const double scale_x = scale_y * view.xres / (view.yres * view.aspect);
    // Shifting by the distance puts the projection plane at z = 0 before the perspective step.
    const Transform steps[] = {
        make_translate_transform(-view.from),
        make_axes_transform({right, up, forward}),
        make_translate_transform({0, 0, -view.distance}),
        make_scale_transform({scale_x, scale_y, 1}),
        make_perspective_transform(view.distance),
    };
    Transform whole;
    for (const Transform& step : steps) whole = compose_transform(whole, step);
    return whole;
}

}  // namespace vistrel
