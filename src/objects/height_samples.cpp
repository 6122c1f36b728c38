/*
 * Fills a grid of heights, either from a Targa image or by evaluating an expression at evenly
 * spaced points. Each way checks its sizes before it takes memory for samples, and a failed check
 * ends the program, so the loops that follow take the sizes for granted. Samples are appended row
 * by row with x running fastest, which is the order that HeightSamples::at relies on.
 */
#include "objects/height_samples.h"

#include "expr/eval.h"
#include "expr/noise.h"
#include "image/targa.h"
#include "platform/files.h"

namespace vistrel {
namespace {

// Sampling may take 64 megabytes and a few seconds. The cost is counted in simple operations.
constexpr int MAX_SAMPLES = 4096 * 4096;
constexpr int MAX_SAMPLING_COST = 500000000;

void check_format(const TargaHeader& header) {
    constexpr int MAX_MAP_LENGTH = 256;
    const auto readable = [](int bits) { return bits == 16 || bits == 24; };
    const bool true_color = header.image_type == TARGA_TRUE_COLOR && readable(header.pixel_bits);
    const bool mapped = header.image_type == TARGA_MAPPED && header.pixel_bits <= 8;
    if (!true_color && !mapped) fatal(stderr, "ERROR: Unsupported Targa type: %d\n", header.image_type);
    if (header.map_length > MAX_MAP_LENGTH) {
        fatal(stderr, "Bad image in height field\nCan't handle color maps of length %d\n", header.map_length);
    }
    if (header.map_length != 0 && !readable(header.map_entry_bits)) {
        fatal(stderr, "Bad image in height field\nColor maps entries must be 16 or 24 bits, not: %d\n",
              header.map_entry_bits);
    }
    // Mapped images came this far only to get a more exact message. What goes on from here is true
    // colour of 16 or 24 bits, so read_rows can count on two or three bytes a pixel.
    if (mapped) {
        fatal(stderr, "%d bits/pixel not supported in height field\nThe format must be 16 or 24 bit\n",
              header.pixel_bits);
    }
    if (header.width < 2 || header.height < 2) {
        fatal(stderr, "Bad image in height field\nThe size must be at least 2 by 2 pixels, not: %d by %d\n",
              header.width, header.height);
    }
}

// The last two bytes of a pixel are the fraction and the whole part of its height above -128.
float decode_height(uint8_t low, uint8_t high) { return static_cast<float>(low | high << 8) / 256 - 128; }

// Memory is taken as the rows arrive, whatever the header promises.
HeightSamples read_rows(std::FILE* file, const TargaHeader& header, const char* name) {
    // Declared outside the loop because the out-of-memory message names the row that was reached.
    int z = 0;
    const auto out_of_memory = [&] { fatal(stderr, "Failed to allocate hf->data[%d]\n", z); };
    const OnOutOfMemory guard(out_of_memory);

    HeightSamples samples{header.width, header.height};
    const auto width = static_cast<size_t>(header.width);
    const auto pixel_size = static_cast<size_t>(header.pixel_bits / 8);
    std::vector<uint8_t> row(width * pixel_size);
    for (; z < header.height; ++z) {
        // Whole pixels are counted, so x is the column of the first one missing. If row 5 holds
        // only 7 pixels, a 24-bit file reports [5, 7].
        if (const size_t x = std::fread(row.data(), pixel_size, width, file); x < width) {
            if (header.pixel_bits == 16) fatal(stdout, "Premature EOF in Height file %s\n", name);
            fatal(stderr, "Premature EOF in height file at [%d, %zu]\n", z, x);
        }
        // `end` lies just past a pixel, so the same two offsets serve both sizes, and the first
        // byte of three is ignored. Bytes 128 and 130 at those offsets give 130.5 - 128 = 2.5.
        for (size_t end = pixel_size; end <= row.size(); end += pixel_size) {
            samples.data.push_back(decode_height(row[end - 2], row[end - 1]));
        }
    }
    return samples;
}

int cost_of_operation(const ExprNode& node) {
    constexpr int FUNCTION_COST = 4;
    constexpr int OCTAVE_COST = 16;
    constexpr int ROTATION_COST = 32;
    if (node.operand || node.kind == TOK_POWER || node.kind == TOK_FMOD) return FUNCTION_COST;
    if (node.kind == TOK_ROTATE) return ROTATION_COST;
    if (node.kind != TOK_NOISE && node.kind != TOK_DNOISE) return 1;
    // A count that has to be computed may be any.
    const double asked = !node.right ? 1 : node.right->kind == TOK_VALUE ? node.right->number : MAX_SHORT;
    // Three octaves cost 48 for TOK_NOISE and 144 for TOK_DNOISE.
    return OCTAVE_COST * octave_count(asked) * (node.kind == TOK_DNOISE ? 3 : 1);
}

// Adds up the whole tree, since every sample may evaluate all of it. A plain operation on two
// plain leaves costs 3.
int cost_of(const ExprNode& node) {
    int cost = cost_of_operation(node);
    for (const ExprNode* child : {node.operand.get(), node.left.get(), node.right.get()}) {
        if (child != nullptr) cost += cost_of(*child);
    }
    return cost;
}

void check_grid(int x_size, int z_size, const HeightRange& range, const ExprNode& height) {
    // This has to come first, because sample_spacing divides by each size less one.
    if (x_size < 2 || z_size < 2) {
        fatal(stderr, "Grid size: (%d,%d) is too small, must be larger than 2\n", x_size, z_size);
    }
    if (range.x0 == range.x1 || range.z0 == range.z1) {
        report_parse_error("Degenerate height field - bound(s) are equal");
    }
    // Rays are taken into grid space by undoing this scale, so a spacing that cannot be inverted
    // is refused here.
    if (!is_invertible(make_scale_transform(sample_spacing(x_size, z_size, range)))) {
        report_parse_error("Degenerate height field - bounds must be a finite distance apart");
    }
    // The memory limit rules up to a cost of 29, and the time limit beyond it: a cost of 50 allows
    // 10 million points.
    const int allowed = std::min(MAX_SAMPLES, MAX_SAMPLING_COST / cost_of(height));
    // Dividing avoids a product that may overflow an int. A grid of 65536 by 65536 is refused
    // because 65536 exceeds 16777216 / 65536 = 256.
    if (x_size > allowed / z_size) {
        report_parse_error("Grid size: (%d,%d) is too large, this expression may be sampled at %d points", x_size,
                           z_size, allowed);
    }
}

float height_at(const Vector& point, const ExprNode& expression) {
    const EvalContext context{.P = point};
    const double height = eval_scalar(&context, expression).value_or(0);
    // NaN fails this comparison too, so NaN, infinity and 1e39 all become 0.
    return std::abs(height) <= std::numeric_limits<float>::max() ? static_cast<float>(height) : 0;
}

}  // namespace

HeightSamples read_heights(const std::string& file_name) {
    const char* name = file_name.c_str();
    const File file = open_file(file_name, "rb");
    if (!file) fatal(stderr, "Cannot open heightfield file \"%s\".", name);
    const std::optional<TargaHeader> header = read_targa_header(file.get());
    if (!header) fatal(stderr, "Couldn't read header from Targa file: %s\n", name);
    check_format(*header);
    // The colours are not used, but the map lies before the pixels in the file and has to be read
    // past.
    read_targa_color_map(file.get(), *header, static_cast<size_t>(header->map_entry_bits / 8), name);
    return read_rows(file.get(), *header, name);
}

HeightSamples sample_heights(int x_size, int z_size, const HeightRange& range, const ExprNode& height) {
    check_grid(x_size, z_size, range, height);
    HeightSamples samples{x_size, z_size};
    // The sizes are widened before they are multiplied. The loops append exactly this many
    // samples, so the memory does not have to grow later.
    allocating([&] { samples.data.reserve(static_cast<size_t>(x_size) * static_cast<size_t>(z_size)); },
               [] { fatal(stderr, "Failed to allocate hf->data\n"); });

    // Positions are reached by repeated adding, so x starts again at x0 on each row. Eleven
    // samples from 0 to 10 lie 1 apart, with the last one at 10.
    const Vector spacing = sample_spacing(x_size, z_size, range);
    double z = range.z0;
    for (int row = 0; row < z_size; ++row, z += spacing.z) {
        double x = range.x0;
        for (int column = 0; column < x_size; ++column, x += spacing.x) {
            samples.data.push_back(height_at({x, 0, z}, height));
        }
    }
    return samples;
}

}  // namespace vistrel
