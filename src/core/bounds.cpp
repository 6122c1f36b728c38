#include "core/bounds.h"

namespace vistrel {
namespace {

BoundingBox map_bounds(const BoundingBox& box, const Matrix& m) {
    if (box == UNBOUNDED) return UNBOUNDED;
    std::array<Vector, 8> corners = corners_of(box);
    for (Vector& corner : corners) corner = map_point(corner, m);
    return box_of_points(corners);
}

}  // namespace

BoundingBox box_of_points(std::span<const Vector> points) {
    Vector low = points.front();
    Vector high = low;
    for (const Vector& point : points) {
        low = min(low, point);
        high = max(high, point);
    }
    return {low, high - low};
}

std::array<Vector, 8> corners_of(const BoundingBox& box) {
    const Vector low = box.corner;
    const Vector high = box.far_corner();
    std::array<Vector, 8> corners{};
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {(i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y, (i & 4) != 0 ? high.z : low.z};
    }
    return corners;
}

BoundingBox intersect_bounds(const BoundingBox& a, const BoundingBox& b) {
    if (a == UNBOUNDED) return b;
    if (b == UNBOUNDED) return a;
    const Vector corner = max(a.corner, b.corner);
    const Vector extent = min(a.far_corner(), b.far_corner()) - corner;
    if (extent.x < 0 || extent.y < 0 || extent.z < 0) return EMPTY_BOX;
    return {corner, extent};
}

BoundingBox union_bounds(const BoundingBox& a, const BoundingBox& b) {
    if (a == UNBOUNDED || b == UNBOUNDED) return UNBOUNDED;
    return box_between(min(a.corner, b.corner), max(a.far_corner(), b.far_corner()));
}

BoundingBox transform_bounds(const BoundingBox& box, const Transform& t) { return map_bounds(box, t.forward); }

BoundingBox untransform_bounds(const BoundingBox& box, const Transform& t) { return map_bounds(box, t.inverse); }

}  // namespace vistrel
