// The textures that choose between other textures by position.
#include <array>
#include <numbers>

#include "core/allocate.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "trace/textures.h"

namespace vistrel {
namespace {

struct CheckerData {
    std::array<TexturePtr, 2> parts;
};

struct HexagonData {
    std::array<TexturePtr, 3> parts;
};

struct RadialData {
    std::array<TexturePtr, 2> parts;
    RadialPattern pattern;
};

// Flooring first makes cells on both sides of zero equally wide: -0.5 falls in cell -1, where
// truncation alone would put it in cell 0.
int64_t cell_of(double coordinate) { return truncate_to_cell(std::floor(coordinate)); }

// The remainder of a negative odd sum is -1, so the test is against 0 rather than 1. Cells (-1, 0,
// 0) and (1, 0, 0) both get part 0, and cell (0, 0, 0) gets part 1.
size_t choose_part(const CheckerData& /*checker*/, const Vector& point) {
    return (cell_of(point.x) + cell_of(point.y) + cell_of(point.z)) % 2 != 0 ? 0 : 1;
}

// The hexagons are centred on those corners of a rectangular grid whose indices have an even sum. So each
// rectangle is shared by two of them, at opposite corners, and their common side slants across its middle third.
size_t choose_part(const HexagonData& /*hexagon*/, const Vector& point) {
    // One unit of u is 1.5 in x and one unit of v is half of the square root of 3 in z, the
    // spacing of the grid on which hexagons of side 1 are centred.
    const double u = 2 * point.x / 3;
    const double v = 2 * point.z / std::numbers::sqrt3;
    const int64_t column = cell_of(u);
    const int64_t row = cell_of(v);
    const double across = u - std::floor(u);
    const double along = v - std::floor(v);

    const bool odd = (column + row) % 2 != 0;
    // In an odd cell the side runs from a third across at the bottom to two thirds at the top; in
    // an even cell it leans the other way.
    const bool left_of_side = odd ? 3 * across - 1 < along : 2 - 3 * across > along;
    const bool left = across < 0.333333 || (across <= 0.666666 && left_of_side);
    const int64_t i = left ? column : column + 1;
    // This picks the row that makes i + j even, so that (i, j) is a hexagon's centre.
    const int64_t j = left == odd ? row + 1 : row;
    // As i + j is even, so is 3i + j, and the halving is exact. Stepping to a neighbouring hexagon
    // changes the half by 1 or 2 either way, so neighbours never share a part. Adding 3 mends
    // negative remainders: i = 0, j = -2 gives -1, then 2.
    return static_cast<size_t>(((3 * i + j) / 2 % 3 + 3) % 3);
}

size_t choose_part(const RadialData& radial, const Vector& point) {
    constexpr double ON_AXIS = 1e-5;
    const auto& [sectors, fraction, ring_width, ring_gap] = radial.pattern;
    const double radius = distance_from_y_axis(point);
    double through_sector = 0;
    // Without sectors, or close to the axis, the point counts as lying at the start of a sector,
    // and only the rings decide.
    if (sectors >= 1 && radius > ON_AXIS) {
        const double sector = TWO_PI / sectors;
        through_sector = std::fmod(azimuth(point, radius), sector) / sector;
    }
    if (through_sector >= fraction) return 1;
    // With width 1 and gap 0.5, radius 1.7 leaves 0.2 and shows part 0, while 1.2 lies in the gap
    // and shows part 1. A width of 0 or less turns the rings off.
    return ring_width <= 0 || std::fmod(radius, ring_width + ring_gap) <= ring_width ? 0 : 1;
}

template <typename Data>
Surface eval_pattern(const Texture& texture, SurfacePoint& at) {
    const auto& data = data_of<Data>(texture);
    // The part works on the same `at`, so its transform is applied after this pattern's, and a
    // normal that it replaces reaches the caller.
    return eval_texture(*data.parts[choose_part(data, at.local)], at);
}

template <typename Data>
Texture make_pattern(TextureKind kind, Data data, const char* out_of_memory) {
    int depth = 0;
    // A pattern is one level deeper than its deepest part. The parts are dereferenced here, so
    // none may be null.
    for (const TexturePtr& part : data.parts) depth = std::max(depth, part->depth + 1);
    if (depth > MAX_TEXTURE_DEPTH) {
        report_parse_error("Texture nested too deeply: patterns may have %d levels", MAX_TEXTURE_DEPTH);
    }
    return {.kind = kind, .depth = depth, .eval = eval_pattern<Data>, .data = share(std::move(data), [=] {
                                                                          report_parse_error("%s", out_of_memory);
                                                                      })};
}

}  // namespace

Texture make_checker_texture(TexturePtr first, TexturePtr second) {
    return make_pattern(TEX_CHECKER, CheckerData{{std::move(first), std::move(second)}},
                        "Failed to allocate a checker texture\n");
}

Texture make_hexagon_texture(TexturePtr first, TexturePtr second, TexturePtr third) {
    return make_pattern(TEX_HEXAGON, HexagonData{{std::move(first), std::move(second), std::move(third)}},
                        "Failed to allocate a hexagon texture\n");
}

Texture make_radial_texture(const RadialPattern& pattern, TexturePtr first, TexturePtr second) {
    return make_pattern(TEX_RADIAL, RadialData{{std::move(first), std::move(second)}, pattern},
                        "Failed to allocate a radial texture\n");
}

}  // namespace vistrel
