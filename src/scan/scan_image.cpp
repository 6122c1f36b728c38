/*
 * Renders the scene's objects one after another into the frame's buffers, then writes the colours
 * to the output image. init_zbuffer must have run first, because drawing and writing index the
 * buffers directly.
 */
#include "scan/scan_image.h"

#include "core/abort.h"
#include "image/display.h"
#include "scan/zbuffer.h"
#include "trace/shade.h"
#include "trace/world.h"

namespace vistrel {

void scan_convert_scene(const std::string& name) {
    OutputImage image = open_output_image(name, false);
    current_sample = {.width = image.width, .height = image.height};
    set_preview_scale(image.width, image.height);

    // The groups of the hierarchy count as entries of the object table, with nothing to draw.
    const bool counting = settings.status > STATUS_TOTALS;
    for (size_t i = 0; i < world.objects.size() + world.hierarchy.group_count() && !aborted; ++i) {
        if (counting) {
            warn(stdout, "\r%zu ", i);
            std::fflush(stdout);
        }
        // With 5 objects and 2 groups, indices 5 and 6 reach only the status output.
        if (i < world.objects.size()) {
            world.objects[i]->ops->render(*world.objects[i], nullptr, false);
        } else if (counting) {
            warn(stdout, "Skipping object type: %d\n", OBJ_BOUNDING_NODE);
        }
    }
    write_sbuffer_image(std::move(image));
}

}  // namespace vistrel
