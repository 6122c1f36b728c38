// In grid space the sample in column x and row z is the point (x, height, z). The cell beyond it is cut into two
// triangles by the diagonal from (x + 1, z) to (x, z + 1).
#include "objects/grid_walk.h"
#include "objects/height_samples.h"
#include "objects/shapes.h"
#include "objects/tessellate.h"

namespace vistrel {
namespace {

// In grid space. Triangles overlap so that no ray slips between two, and their bounds are wider still.
constexpr double EDGE_SLACK = 1e-7;
constexpr double BOUNDS_SLACK = 1e-6;
constexpr double MIN_HIT_DISTANCE = 1e-6;

// A ray passes over or under a block of this many cells each way in one step.
constexpr int BLOCK_SIZE = 8;

struct HeightSpan {
    float low, high;
};

struct HeightFieldData {
    HeightSamples samples;
    Transform grid_transform;        // from grid space to the object's own
    std::vector<HeightSpan> blocks;  // row by row
    Vector grid_min, grid_max;
};

Squares all_blocks(const HeightSamples& samples) {
    return {BLOCK_SIZE, 0, (samples.x_size - 2) / BLOCK_SIZE, 0, (samples.z_size - 2) / BLOCK_SIZE};
}

Squares cells_of_block(const HeightSamples& samples, int x, int z) {
    return {1, x * BLOCK_SIZE, std::min((x + 1) * BLOCK_SIZE, samples.x_size - 1) - 1,  //
            z * BLOCK_SIZE, std::min((z + 1) * BLOCK_SIZE, samples.z_size - 1) - 1};
}

HeightSpan heights_of(const HeightSamples& samples, const Squares& cells) {
    const float first = samples.at(cells.first_x, cells.first_z);
    HeightSpan span{first, first};
    for (int z = cells.first_z; z <= cells.last_z + 1; ++z) {
        for (int x = cells.first_x; x <= cells.last_x + 1; ++x) {
            span = {std::min(span.low, samples.at(x, z)), std::max(span.high, samples.at(x, z))};
        }
    }
    return span;
}

// Half of a cell: it has a right angle at `corner`, and reaches one unit from there along x and z.
struct HfTriangle {
    Vector corner;
    double reach;               // 1 or -1
    double x_height, z_height;  // of the other two corners

    Vector normal() const { return {reach * (corner.y - x_height), 1, reach * (corner.y - z_height)}; }
};

HfTriangle get_hf_triangle(const HeightSamples& samples, int x, int z, int half) {
    const Vector corner{static_cast<double>(x + half), samples.at(x + half, z + half), static_cast<double>(z + half)};
    return {corner, half == 0 ? 1.0 : -1.0, samples.at(x + 1 - half, z + half), samples.at(x + half, z + 1 - half)};
}

// Infinite for a miss.
double intersect_hf_triangle(const HfTriangle& triangle, const Ray& ray) {
    const Vector normal = triangle.normal();
    const double t = dot(normal, triangle.corner - ray.origin) / dot(normal, ray.direction);
    const Vector p = triangle.reach * (ray.at(t) - triangle.corner);
    if (p.x >= -EDGE_SLACK && p.z >= -EDGE_SLACK && p.x + p.z <= 1 + EDGE_SLACK) return t;
    return INFINITE;
}

bool passes_through(const HeightSpan& heights, const Ray& ray, const Span& part) {
    const double from = ray.at(part.near).y;
    const double to = ray.at(part.far).y;
    return std::min(from, to) <= heights.high + BOUNDS_SLACK && std::max(from, to) >= heights.low - BOUNDS_SLACK;
}

// Calls `visit(x, z)`, until it returns true, for each cell whose heights the ray passes through.
template <typename Visit>
void walk_hf_grid(const HeightFieldData& field, const Ray& ray, const Span& span, const Visit& visit) {
    const auto visit_cell = [&](int x, int z, const Span& part) {
        return passes_through(heights_of(field.samples, {1, x, x, z, z}), ray, part) && visit(x, z);
    };
    const Squares blocks = all_blocks(field.samples);
    walk_squares(ray, span, blocks, [&](int x, int z, const Span& part) {
        const int block = z * (blocks.last_x + 1) + x;
        return passes_through(field.blocks[static_cast<size_t>(block)], ray, part) &&
               walk_squares(ray, part, cells_of_block(field.samples, x, z), visit_cell);
    });
}

struct HfHit {
    double t;
    Vector normal;
};

// The nearer first; on the diagonal, that is the second half.
std::array<HfHit, 2> intersect_hf_cell(const HeightSamples& samples, int x, int z, const Ray& ray) {
    const auto intersect_half = [&](int half) {
        const HfTriangle triangle = get_hf_triangle(samples, x, z, half);
        return HfHit{intersect_hf_triangle(triangle, ray), triangle.normal()};
    };
    const HfHit first = intersect_half(0);
    const HfHit second = intersect_half(1);
    return first.t < second.t ? std::array{first, second} : std::array{second, first};
}

bool HeightFieldIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto& field = data_of<HeightFieldData>(object);
    // Not normalised, so that distances along the two rays are the same.
    const Ray grid_ray{untransform_point(ray.origin, field.grid_transform),
                       untransform_vector(ray.direction, field.grid_transform)};
    const auto span = intersect_box_slabs(grid_ray, field.grid_min, field.grid_max, {tmin, tmax}, 0);
    if (!span) return false;

    // The nearest hit is enough, unless a clipping object or CSG may cut it away.
    const size_t wanted = object.clips || object.parent != nullptr ? MAX_INTERSECTIONS : 1;
    size_t found = 0;
    double passed = std::max(span->near, MIN_HIT_DISTANCE / length(grid_ray.direction));
    walk_hf_grid(field, grid_ray, *span, [&](int x, int z) {
        for (const auto& [t, normal] : intersect_hf_cell(field.samples, x, z, grid_ray)) {
            if (!(passed < t && t < span->far)) continue;
            add_intersection(hits, object, t, ray.at(t), transform_normal(normal, field.grid_transform));
            if (++found == wanted) return true;
            passed = t;
        }
        return false;
    });
    return found > 0;
}

void render_hf_triangle(const Object& object, const HfTriangle& triangle, const ClipTree* clip) {
    const Transform& grid = data_of<HeightFieldData>(object).grid_transform;
    const auto& [corner, reach, x_height, z_height] = triangle;
    const std::array corners{transform_point(corner, grid),
                             transform_point({corner.x + reach, x_height, corner.z}, grid),
                             transform_point({corner.x, z_height, corner.z + reach}, grid)};
    render_facet(object, corners, transform_normal(triangle.normal(), grid), clip, false);
}

// Without an inside there is nothing to invert.
void HeightFieldRender(const Object& object, const ClipTree* clip, bool /*invert*/) {
    const HeightSamples& samples = data_of<HeightFieldData>(object).samples;
    for (int z = 0; z < samples.z_size - 1 && !aborted; ++z) {
        for (int x = 0; x < samples.x_size - 1; ++x) {
            for (const int half : {0, 1}) render_hf_triangle(object, get_hf_triangle(samples, x, z, half), clip);
        }
    }
}

constexpr ObjectOps HEIGHT_FIELD_OPS{HeightFieldRender, HeightFieldIntersect, NeverInside};

std::vector<HeightSpan> measure_blocks(const HeightSamples& samples) {
    std::vector<HeightSpan> spans;
    const Squares blocks = all_blocks(samples);
    for (int z = 0; z <= blocks.last_z; ++z) {
        for (int x = 0; x <= blocks.last_x; ++x) spans.push_back(heights_of(samples, cells_of_block(samples, x, z)));
    }
    return spans;
}

void set_height_field(Object& object, HeightSamples samples, const Transform& grid_transform) {
    auto blocks = allocating([&] { return measure_blocks(samples); },
                             [] { fatal(stderr, "Failed to allocate part of height field data\n"); });
    const auto [min_height, max_height] = std::ranges::minmax(samples.data);
    const Vector grid_min = Vector{0, min_height, 0} - splat(BOUNDS_SLACK);
    const Vector grid_max = Vector{samples.x_size - 1.0, max_height, samples.z_size - 1.0} + splat(BOUNDS_SLACK);
    set_shape(object, OBJ_HEIGHT_FIELD, HEIGHT_FIELD_OPS,
              HeightFieldData{std::move(samples), grid_transform, std::move(blocks), grid_min, grid_max},
              "Failed to allocate height data\n");
    object.box = box_between(transform_point(grid_min, grid_transform), transform_point(grid_max, grid_transform));
}

}  // namespace

void make_height_field(Object& object, const std::string& file_name) {
    HeightSamples samples = read_heights(file_name);
    // The pixels share out the unit square, so the last samples stop a cell short of its far sides.
    const Vector spacing{1.0 / samples.x_size, 1, 1.0 / samples.z_size};
    set_height_field(object, std::move(samples), make_scale_transform(spacing));
    object.box = box_between(object.box.corner, {1, object.box.far_corner().y, 1});
}

void make_height_fn(Object& object, int x_size, int z_size, const HeightRange& range, const ExprNode& height) {
    HeightSamples samples = sample_heights(x_size, z_size, range, height);
    set_height_field(object, std::move(samples),
                     compose_transform(make_scale_transform(sample_spacing(x_size, z_size, range)),
                                       make_translate_transform({range.x0, 0, range.z0})));
}

}  // namespace vistrel
