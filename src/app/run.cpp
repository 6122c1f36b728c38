/*
 * Takes the program from its command line to its exit status. run gathers the settings, the ini
 * file first and the options over them, and run_frames then loops over the animation: it prepares
 * a frame, has run_frame render it with one of the two renderers, and stops after the last frame
 * or an abort. The frames share the global settings, animation and world, so each later frame
 * frees the old scene arrays before it parses the scene again.
 */
#include "app/run.h"

#include <cstdio>

#include "app/ini_file.h"
#include "app/options.h"
#include "app/summary.h"
#include "core/abort.h"
#include "core/allocate.h"
#include "image/display.h"
#include "scan/scan_image.h"
#include "scan/zbuffer.h"
#include "scene/scene.h"
#include "trace/trace_image.h"
#include "trace/world.h"

namespace vistrel {
namespace {

bool scan_converting() { return settings.renderer == RENDER_SCAN_CONVERT; }

// A base name that will not do is mended for the rest of the run.
std::string make_frame_filename() {
    constexpr size_t MAX_BASE_NAME = 120;
    std::string& base = animation.outfile_base;
    if (base.empty()) {
        warn(stderr, "Zero length outfile name, resetting to 'out'\n");
        base = "out";
    } else if (base.size() > MAX_BASE_NAME) {
        base.resize(MAX_BASE_NAME);
        warn(stderr, "Output file name too long, truncating to: '%s'\n", base.c_str());
    }
    // Room for the longest 32-bit int; sizeof counts the closing null too.
    char ending[sizeof "-2147483648.tga"];
    // Padded to three digits, not cut to them: the base "out" with frame 7 gives out007.tga, and
    // with frame 1234 out1234.tga.
    std::snprintf(ending, sizeof ending, "%03d.tga", animation.current_frame);
    return base + ending;
}

// Reads the scene for the first time, and fills in the settings that had to wait for it.
void prepare_first_frame(const std::string& scene_name) {
    allocate_scene_arrays();
    parse_input_file(scene_name);
    // Waits for the parse, because until then xres may still be SIZE_FROM_FILE.
    if (settings.line_flush) settings.flush_count = viewpoint.xres;
    if (settings.shade_flags == SHADE_UNSET) settings.shade_flags = scan_converting() ? 0 : SHADE_ALL;
    if (scan_converting()) {
        if (settings.status > STATUS_TOTALS) warn(stdout, "Initializing Z-buffer, S-buffer\n");
        init_zbuffer();
    }
    animation.first_parse_done = true;
    if (animation.end_frame < 0) animation.end_frame = animation.total_frames;
    animation.current_frame = animation.start_frame;
}

void prepare_next_frame(const std::string& scene_name) {
    free_scene_arrays();
    free_zbuffer();
    allocate_scene_arrays();
    parse_input_file(scene_name);
    if (scan_converting()) init_zbuffer();
}

void render_frame(const std::string& output_name) {
    // Slabs only serve rays, so scan conversion has them built just when shadows, reflection or
    // transmission are switched on.
    const bool casts_rays =
        !scan_converting() || (settings.shade_flags & (SHADE_SHADOWS | SHADE_REFLECTION | SHADE_TRANSMISSION)) != 0;
    if (casts_rays && !world.slab_normals.empty()) build_bounding_slabs();
    if (scan_converting()) {
        scan_convert_scene(output_name);
    } else {
        raytrace_image(output_name);
    }
}

// False when the run has been told to stop.
bool run_frame(const std::string& scene_name, long preprocess_start, FreeMemory free_memory) {
    if (animation.total_frames != 0) settings.output_name = make_frame_filename();
    show_frame_setup(scene_name, settings.output_name, free_memory());
    std::fflush(stdout);
    if (settings.display != DISPLAY_NONE) init_display();

    const long render_start = clock_seconds();
    render_frame(settings.output_name);
    const long render_end = clock_seconds();

    const bool stopped = aborted || user_break != 0;
    // init_display is called for each frame, but the display is closed only after the last one or
    // when the run is stopped.
    if (settings.display != DISPLAY_NONE && (stopped || animation.current_frame == animation.end_frame)) {
        close_display(settings.wait_key);
    }
    show_statistics(render_start - preprocess_start, render_end - render_start, free_memory());
    return !stopped;
}

void run_frames(const std::string& scene_name, FreeMemory free_memory) {
    // The clock starts before the parse, so that reading the scene counts as preprocessing.
    long preprocess_start = clock_seconds();
    prepare_first_frame(scene_name);
    while (animation.current_frame <= animation.end_frame && run_frame(scene_name, preprocess_start, free_memory)) {
        preprocess_start = clock_seconds();
        // The number moves on before the scene is parsed again, and nothing is prepared past the
        // end: with frames 0 to 2, the step to 3 just ends the loop.
        if (++animation.current_frame <= animation.end_frame) prepare_next_frame(scene_name);
    }
}

}  // namespace

int run(std::span<const std::string> words, FreeMemory free_memory) {
    install_out_of_memory_handler();
    trap_user_break();
    std::printf("%s\n", VERSION_TEXT);
    if (words.size() < 2) {
        print_usage();
        return static_cast<int>(ExitStatus::BadInput);
    }

    source_position.program_name = base_name(words[0]);
    read_ini_file();
    read_options(words);
    // Has to follow both sources of settings, as either can ask for the abort test.
    if (settings.abort_test || (settings.wait_key && settings.display != DISPLAY_NONE)) open_keyboard();

    run_frames(words[1], free_memory);

    discard_key();
    release_user_break();
    return static_cast<int>(ExitStatus::Success);
}

}  // namespace vistrel
