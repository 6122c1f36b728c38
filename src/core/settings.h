// What the defaults, vistrel.ini, the command line and the scene have asked for, in that order.
#pragma once

#include <string>

#include "core/numbers.h"
#include "core/vector.h"

namespace vistrel {

inline constexpr char VERSION_TEXT[] = "Vistrel v1.4";

enum Renderer { RENDER_RAY_TRACE = 1, RENDER_SCAN_CONVERT = 2 };
enum Antialias { ANTIALIAS_NONE, ANTIALIAS_FILTER, ANTIALIAS_JITTER, ANTIALIAS_ADAPTIVE };
enum PixelEncoding { ENCODING_NONE, ENCODING_RLE };
enum FlushMode { FLUSH_NEVER, FLUSH_BY_OPTION, FLUSH_BY_SCENE };

// The command line may give any number for these two.
enum Display { DISPLAY_NONE, DISPLAY_VGA, DISPLAY_SVGA };
enum StatusLevel { STATUS_NONE, STATUS_TOTALS, STATUS_LINE, STATUS_PIXEL };

enum ShadeFlags {
    SHADE_SHADOWS = 0x01,
    SHADE_REFLECTION = 0x02,
    SHADE_TRANSMISSION = 0x04,
    SHADE_TWO_SIDED = 0x08,
    SHADE_CAST_SHADOW = 0x10,  // only means something among an object's own flags
    SHADE_ALL = 0x1F,
    SHADE_UNSET = 0x80,  // until the renderer's own default is filled in
};

// The values of a Targa file's descriptor byte.
enum Orientation { BOTTOM_ROW_FIRST = 0, TOP_ROW_FIRST = 0x20 };

inline constexpr int MAX_TRACE_DEPTH = 63;
inline constexpr size_t MAX_OUTPUT_NAME = 127;

constexpr bool is_pixel_size(int bits) { return bits == 16 || bits == 24 || bits == 32; }

// A width and height that take the size of the file being resumed.
inline constexpr int SIZE_FROM_FILE = -1;

struct Settings {
    Renderer renderer = RENDER_RAY_TRACE;
    int shade_flags = SHADE_UNSET;
    int max_level = 5;
    double shadow_tolerance = 0.001;

    int max_primitives = 1024;
    int max_lights = 5;
    int max_queue_size = 100;
    int max_slab_count = 6;

    Antialias antialias = ANTIALIAS_NONE;
    int max_samples = 4;
    double alias_threshold = 0.2;

    // The scales are the probabilities that a ray is traced, and that an object is tested.
    bool dither_rays = false;
    double dither_rays_scale = 1;
    bool dither_objects = false;
    double dither_objects_scale = 1;

    std::string output_name = "out.tga";
    int pixel_size = 16;  // in bits
    PixelEncoding pixel_encoding = ENCODING_RLE;
    Orientation orientation = TOP_ROW_FIRST;
    bool resume = false;
    int start_row = -1;  // in file order; none when negative
    bool xres_given = false;
    bool yres_given = false;

    FlushMode flush_mode = FLUSH_NEVER;
    int flush_count = 0;  // in pixels
    bool line_flush = false;

    int status = STATUS_NONE;
    int display = DISPLAY_NONE;
    bool wait_key = false;
    bool abort_test = false;
};

struct Viewpoint {
    Vector from{0, 0, -1};
    Vector at{0, 0, 0};
    Vector up{0, 1, 0};
    double angle = 22.5 * PI / 180;  // half the height of the view, in radians
    double hither = 0.001;
    double yon = 1e6;
    double distance = 1;  // from the eye to the scan converter's projection plane
    int xres = 512;
    int yres = 512;
    double aspect = 1;
};

struct Animation {
    int start_frame = 0;
    int end_frame = -1;    // `total_frames` when still negative after the first reading
    int total_frames = 0;  // unless it is 0, every frame gets a file of its own
    int current_frame = 0;
    std::string outfile_base = "out";
    bool first_parse_done = false;
};

// These outlive a frame: each reading of the scene changes only what it names.
inline Settings settings;
inline Viewpoint viewpoint;
inline Animation animation;

}  // namespace vistrel
