/*
 * Builds, combines and maps axis-aligned boxes. The combining and mapping functions look for
 * UNBOUNDED and NaN before they do arithmetic, because comparisons with NaN are false and taking
 * minima and maxima could lose it. box_of_points and union_bounds finish in box_between, which
 * checks the result once more.
 */
#include "core/bounds.h"

namespace vistrel {
namespace {

bool has_nan(const Vector& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

bool is_unbounded(const BoundingBox& box) { return box == UNBOUNDED || has_nan(box.corner) || has_nan(box.extent); }

BoundingBox map_bounds(const BoundingBox& box, const Matrix& m) {
    if (is_unbounded(box)) return UNBOUNDED;
    // A turned box no longer follows the axes, so all eight corners are mapped and a new box is
    // put around them; it can be larger than the old one.
    std::array<Vector, 8> corners = corners_of(box);
    for (Vector& corner : corners) corner = map_point(corner, m);
    return box_of_points(corners);
}

}  // namespace

BoundingBox box_between(const Vector& a, const Vector& b) {
    const BoundingBox box{min(a, b), max(a, b) - min(a, b)};
    // Opposite infinities leave a NaN in the extent.
    return has_nan(a) || has_nan(b) || has_nan(box.extent) ? UNBOUNDED : box;
}

BoundingBox box_of_points(std::span<const Vector> points) {
    if (std::ranges::any_of(points, [](const Vector& point) { return has_nan(point); })) return UNBOUNDED;
    Vector low = points.front();
    Vector high = low;
    for (const Vector& point : points) {
        low = min(low, point);
        high = max(high, point);
    }
    return box_between(low, high);
}

std::array<Vector, 8> corners_of(const BoundingBox& box) {
    const Vector low = box.corner;
    const Vector high = box.far_corner();
    std::array<Vector, 8> corners{};
    for (size_t i = 0; i < corners.size(); ++i) {
        // Index 5 is binary 101, so it takes the high x, the low y and the high z.
        corners[i] = {(i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y, (i & 4) != 0 ? high.z : low.z};
    }
    return corners;
}

BoundingBox intersect_bounds(const BoundingBox& a, const BoundingBox& b) {
    if (is_unbounded(a)) return is_unbounded(b) ? UNBOUNDED : b;
    if (is_unbounded(b)) return a;
    const Vector corner = max(a.corner, b.corner);
    // On one axis, 0 to 4 and 3 to 10 meet in corner 3 with extent 1, while 0 to 2 and 3 to 5 give
    // -1, which means no overlap. Boxes that just touch keep an extent of 0 and do not become
    // EMPTY_BOX.
    const Vector extent = min(a.far_corner(), b.far_corner()) - corner;
    if (extent.x < 0 || extent.y < 0 || extent.z < 0) return EMPTY_BOX;
    return {corner, extent};
}

BoundingBox union_bounds(const BoundingBox& a, const BoundingBox& b) {
    if (is_unbounded(a) || is_unbounded(b)) return UNBOUNDED;
    return box_between(min(a.corner, b.corner), max(a.far_corner(), b.far_corner()));
}

BoundingBox transform_bounds(const BoundingBox& box, const Transform& t) { return map_bounds(box, t.forward); }

BoundingBox untransform_bounds(const BoundingBox& box, const Transform& t) { return map_bounds(box, t.inverse); }

}  // namespace vistrel
