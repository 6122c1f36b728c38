// The pixel loops, one for each kind of antialiasing.
#include "trace/trace_image.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/abort.h"
#include "core/allocate.h"
#include "image/display.h"
#include "image/output_image.h"
#include "trace/camera.h"
#include "trace/shade.h"

namespace vistrel {
namespace {

using Row = std::vector<Vector>;

struct Frame {
    OutputImage& image;
    Camera camera;
    int first_row;  // in file order
    int first_column;

    // Only the first row can be partly written already; every later one starts at column 0.
    int start_of(int file_row) const { return file_row == first_row ? first_column : 0; }
};

Row allocate_row(int samples) {
    return allocating([=] { return Row(static_cast<size_t>(samples)); },
                      [] { fatal(stderr, "Failed to allocate a row of samples\n"); });
}

Vector trace_eye_ray(const Ray& ray, int column, int row) {
    // Set before tracing, because a background expression reads it for any ray of this sample that
    // misses.
    current_sample.column = column;
    current_sample.row = row;
    return trace_ray(ray, {}, statistics.eye_rays);
}

void preview(int column, int row, const Vector& color) {
    if (settings.display != DISPLAY_NONE) display_pixel(column, row, color);
}

Vector sample_corner(const Camera& camera, int column, int row) {
    const Vector color = trace_eye_ray(corner_ray(camera, column, row), column, row);
    preview(column, row, color);
    return color;
}

// The preview shows just the last sample, while the mean is what the caller gets. max_samples must
// be at least 1, as the sum is divided by it.
Vector sample_jittered(const Camera& camera, int column, int row) {
    Vector sum{};
    Vector last{};
    for (int i = 0; i < settings.max_samples; ++i) {
        last = trace_eye_ray(jittered_ray(camera, column, row), column, row);
        sum += last;
    }
    preview(column, row, last);
    return 1.0 / settings.max_samples * sum;
}

// False when the frame is to stop here.
bool finish_sample(int column, int row) {
    if (poll_abort()) return false;
    if (settings.status == STATUS_PIXEL) warn(stderr, "\r[%d, %d]     ", row, column);
    return true;
}

void finish_row(int row) {
    if (settings.status == STATUS_LINE) warn(stderr, "\r%d ", row);
}

// False when the frame is to stop.
bool sample_row(const Camera& camera, int column, int row, std::span<Vector> samples) {
    // The column may start at -1, for a sample outside the picture. After an early stop the rest
    // of the span holds old values, so callers return without using the row.
    for (Vector& sample : samples) {
        sample = sample_corner(camera, column, row);
        if (!finish_sample(column++, row)) return false;
    }
    finish_row(row);
    return true;
}

template <Vector (*sample)(const Camera&, int, int)>
void trace_each_pixel(const Frame& frame) {
    for (int file_row = frame.first_row; file_row < frame.image.height; ++file_row) {
        // Pixels are written strictly in file order, while the camera and the preview count rows
        // in picture order.
        const int row = frame.image.picture_row(file_row);
        for (int column = frame.start_of(file_row); column < frame.image.width; ++column) {
            // Written before the abort check, so a pixel that has been traced is in the file when
            // the frame stops.
            write_pixel(frame.image, to_rgb(sample(frame.camera, column, row)));
            if (!finish_sample(column, row)) return;
        }
        finish_row(row);
    }
}

void trace_image_plain(const Frame& frame) { trace_each_pixel<sample_corner>(frame); }
void trace_image_jitter(const Frame& frame) { trace_each_pixel<sample_jittered>(frame); }

// A pixel is the mean of its four corners.
void trace_image_filter(const Frame& frame) {
    OutputImage& image = frame.image;
    Row previous = allocate_row(image.width + 1);
    Row current = allocate_row(image.width + 1);
    // There is one more line of corners than rows of pixels. File row n lies between edges n and n
    // + 1, so the first edge writes nothing. Even when a row is resumed midway, its corners are
    // sampled from column 0.
    for (int edge = frame.first_row; edge <= image.height; ++edge) {
        std::swap(previous, current);
        if (!sample_row(frame.camera, 0, image.top_row_first ? edge : image.height - edge, current)) return;
        if (edge == frame.first_row) continue;
        for (auto k = static_cast<size_t>(frame.start_of(edge - 1)); k + 1 < current.size(); ++k) {
            write_pixel(image, to_rgb(0.25 * (current[k] + current[k + 1] + previous[k] + previous[k + 1])));
        }
    }
}

double compute_color_distance(const Vector& a, const Vector& b) { return length(a - b); }

// The rows start one sample to the left of the picture.
void write_adaptive_row(const Frame& frame, int file_row, const std::array<Row, 3>& rows) {
    const auto& [previous, middle, next] = rows;
    for (int column = frame.start_of(file_row); column < frame.image.width && !poll_abort(); ++column) {
        // The sample of column c is at index c + 1, so column 0 has a left neighbour at index 0
        // and the last column has a right one.
        const size_t k = static_cast<size_t>(column) + 1;
        Vector color = middle[k];
        const auto differs = [&](const Vector& other) {
            return compute_color_distance(color, other) > settings.alias_threshold;
        };
        if (differs(previous[k]) || differs(next[k]) || differs(middle[k - 1]) || differs(middle[k + 1])) {
            // Goes up once for each refined pixel, however many samples that takes; the rays
            // themselves count as eye rays.
            ++statistics.jittered_rays;
            color = sample_jittered(frame.camera, column, frame.image.picture_row(file_row));
        }
        write_pixel(frame.image, to_rgb(color));
    }
}

// A pixel is one sample, unless that differs too much from one of the four around it.
void trace_image_adaptive(const Frame& frame) {
    std::array<Row, 3> rows;
    for (Row& row : rows) row = allocate_row(frame.image.width + 2);
    // Runs one row beyond the picture at either end, so that edge pixels have neighbours too. It
    // also checks `aborted`, since write_adaptive_row stops without saying so.
    for (int file_row = frame.first_row - 1; file_row <= frame.image.height && !aborted; ++file_row) {
        // The oldest row moves to the back, where it is overwritten. A row is written once the one
        // after it is known: with first_row 0, rows -1, 0 and 1 are sampled before row 0 goes out.
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        if (!sample_row(frame.camera, -1, frame.image.picture_row(file_row), rows.back())) return;
        if (file_row > frame.first_row) write_adaptive_row(frame, file_row - 1, rows);
    }
}

void trace_frame(OutputImage& image) {
    // For a width of 100, 250 resumed pixels mean going on at row 2, column 50.
    Frame frame{image, make_camera(viewpoint, image.width, image.height),
                static_cast<int>(image.resumed_pixels / image.width),
                static_cast<int>(image.resumed_pixels % image.width)};
    // A new picture begins at the row asked for, with a negative one taken as 0.
    if (!settings.resume) frame.first_row = std::max(settings.start_row, 0);

    // A resumed file may have brought a size of its own.
    current_sample = {.width = image.width, .height = image.height};
    set_preview_scale(image.width, image.height);

    switch (settings.antialias) {
        case ANTIALIAS_NONE: trace_image_plain(frame); break;
        case ANTIALIAS_FILTER: trace_image_filter(frame); break;
        case ANTIALIAS_JITTER: trace_image_jitter(frame); break;
        case ANTIALIAS_ADAPTIVE: trace_image_adaptive(frame); break;
    }
    // The progress messages return to the start of their line without ending it, so a newline is
    // needed at the end.
    if (!aborted && settings.status > STATUS_TOTALS) warn(stderr, "\n");
}

}  // namespace

void raytrace_image(const std::string& name) {
    check_view(viewpoint, false);
    OutputImage image = open_output_image(name, settings.resume);
    // A resumed file that is already complete is not traced again. The width is converted before
    // multiplying, so the product is worked out as a long.
    if (image.resumed_pixels < long{image.width} * image.height) trace_frame(image);
    // Stopping early is an ordinary return from trace_frame, so a partial picture is closed here
    // as well.
    close_output_image(std::move(image));
}

}  // namespace vistrel
