/*
 * Prints the report around each frame from the shared settings, animation, world and statistics,
 * and changes none of them. run_frame calls show_frame_setup before it renders and show_statistics
 * afterwards, and both stay silent below STATUS_TOTALS.
 */
#include "app/summary.h"

#include <cstdio>

#include "core/settings.h"
#include "core/statistics.h"
#include "trace/world.h"

namespace vistrel {
namespace {

// Labels are padded to 27 columns to line up with the lines below that spell out their own spaces,
// and %lu needs Counter to be an unsigned long.
void show_count(const char* label, Counter count) { std::printf("%-27s%-8lu\n", label, count); }

void show_ray_counts() {
    show_count("number of eye rays cast:", statistics.eye_rays);
    show_count("number of shadow rays:", statistics.shadow_rays);
    if (statistics.reflected_rays != 0) show_count("number of reflected rays:", statistics.reflected_rays);
    if (statistics.refracted_rays != 0) show_count("number of refracted rays:", statistics.refracted_rays);
    if (statistics.jittered_rays != 0) show_count("number of jittered rays:", statistics.jittered_rays);
}

void show_queue_counts() {
    // Converted first, so that the average keeps its fraction: 7 inserts over 2 resets give 3.5.
    const auto inserts = static_cast<double>(statistics.queue_inserts);
    const auto walks = static_cast<double>(statistics.queue_resets);
    show_count("number of queue inserts:", statistics.queue_inserts);
    show_count("number of queue resets:", statistics.queue_resets);
    // Without resets the average is printed as 0, which avoids a division by zero.
    std::printf("avg number of queues/ray:  %-8g\n", walks == 0 ? 0 : inserts / walks);
    show_count("max queue size:", statistics.queue_max);
    show_count("number of bound checks:", statistics.bound_checks);
    show_count("number of bound queued:", statistics.queue_inserts);
}

}  // namespace

void show_frame_setup(const std::string& scene_name, const std::string& output_name, long free_memory) {
    const int frame = animation.current_frame;
    // Frames between the first and the last print nothing: in a run from 0 to 9, only 0 and 9 do.
    if (settings.status < STATUS_TOTALS || (frame != animation.start_frame && frame != animation.end_frame)) return;

    std::printf("Inputfile  = \"%s\", Outputfile = \"%s\"", scene_name.c_str(), output_name.c_str());
    if (settings.flush_mode != FLUSH_NEVER) std::printf(", Flush every %d pixels", settings.flush_count);
    std::printf("\nPrimitives = %zu, Lights = %zu, Slabs = %zu\n", world.objects.size(), world.lights.size(),
                world.slab_normals.size());
    std::printf("Resolution = %dx%d, Aspect ratio = %g, Shade Flags = %x\n", viewpoint.xres, viewpoint.yres,
                viewpoint.aspect, static_cast<unsigned>(settings.shade_flags));
    if (animation.total_frames != 0) {
        std::printf("Frame %d (in [%d, %d], out of %d total frames)\n", frame, animation.start_frame,
                    animation.end_frame, animation.total_frames);
    }
    std::printf("Free memory %ld\n", free_memory);
}

void show_statistics(long preprocess_seconds, long render_seconds, long free_memory) {
    // Unlike the setup, the statistics are not limited to the first and last frames, and a stopped
    // frame gets them too.
    if (settings.status < STATUS_TOTALS) return;
    std::printf("preprocess time            %-8ld seconds\n", preprocess_seconds);
    std::printf("tracing time               %-8ld seconds\n", render_seconds);
    if (settings.renderer == RENDER_RAY_TRACE) {
        show_ray_counts();
        if (!world.slab_normals.empty()) show_queue_counts();
    }
    std::printf("Remaining memory %ld\n", free_memory);
}

}  // namespace vistrel
