/*
 * Puts the statements of a scene into effect on the world, the viewpoint, the background, the
 * settings and the animation. Additions are held to the configured limits. Several settings first
 * check for an earlier claim, by the command line or a previous parse, and then leave the value
 * alone.
 */
#include "scene/statements.h"

#include <cmath>
#include <utility>

#include "expr/eval.h"
#include "trace/world.h"

namespace vistrel {

void add_object(ObjectPtr object) {
    if (std::ssize(world.objects) < settings.max_primitives) {
        world.objects.push_back(std::move(object));
    } else {
        warn(stderr, "Discarding object: %zu\n", world.objects.size());
    }
}

void add_bounding_slab(const Vector& normal) {
    if (std::ssize(world.slab_normals) == settings.max_slab_count) {
        report_parse_error("Too many bounding slabs: max_slab_count is %d", settings.max_slab_count);
    }
    const Vector unit = normalized(normal);
    // Written as a negation so that a NaN length is refused too, since every comparison with NaN
    // is false.
    if (!(length(unit) > 0)) report_parse_error("Bad bounding slab: its normal must be finite");
    world.slab_normals.push_back(unit);
}

void set_background(Expr expression) {
    if (const auto constant = eval_vector(nullptr, *expression)) {
        // Replaces the whole background, so that an earlier expression does not outlive a later
        // constant.
        background = {.color = *constant};
    } else {
        background.expr = std::move(expression);
    }
}

void set_max_trace_depth(double depth) {
    if (std::isnan(depth)) report_bad_number(depth, {1, MAX_TRACE_DEPTH});
    const auto level = truncate_within(depth, 0, MAX_TRACE_DEPTH);
    // An empty result compares less than 1, so a depth out of range gets this message as well as
    // one that truncates to 0.
    if (level < 1) report_parse_error("maxlevel must be between 1 and %d", MAX_TRACE_DEPTH);
    settings.max_level = *level;
}

void set_resolution(int width, int height) {
    if (settings.xres_given && settings.yres_given) return;
    // The marker for a size from the file passes only when resuming, and only in both places.
    const bool from_file = settings.resume && width == SIZE_FROM_FILE && height == SIZE_FROM_FILE;
    if ((width < 1 || height < 1) && !from_file) {
        report_parse_error("Resolution %dx%d is out of range: each must be from 1 to %d", width, height, MAX_SHORT);
    }
    viewpoint.xres = width;
    viewpoint.yres = height;
}

void set_file_flush(int count) {
    if (settings.flush_mode == FLUSH_BY_OPTION) return;
    settings.flush_mode = FLUSH_BY_SCENE;
    settings.flush_count = count;
}

void set_dither_rays(double scale) {
    // The exchange switches dithering on and tells whether it was on already, so the first scale
    // given stands.
    if (!std::exchange(settings.dither_rays, true)) settings.dither_rays_scale = scale;
}

void set_dither_objects(double scale) {
    if (!std::exchange(settings.dither_objects, true)) settings.dither_objects_scale = scale;
}

void set_outfile(const std::string& base) {
    if (!animation.first_parse_done) animation.outfile_base = base;
}

void set_start_frame(int frame) {
    animation.start_frame = frame;
    // Later parses must not touch the current frame, or the animation would jump back to its
    // start.
    if (!animation.first_parse_done) animation.current_frame = frame;
}

}  // namespace vistrel
