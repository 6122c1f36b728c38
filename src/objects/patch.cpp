// A flat triangle that is shaded as if it were curved.
#include "objects/plane.h"
#include "objects/shapes.h"
#include "objects/tessellate.h"

namespace vistrel {
namespace {

struct PatchData {
    Plane plane;
    std::array<Vector, 2> basis;  // from an offset from the first vertex to the weights of the other two
    std::array<Vector, 3> vertices;
    std::array<Vector, 3> normals;
};

bool PatchIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    // Lets a ray along the common edge of two patches hit one of them, whichever way it is rounded.
    constexpr double EDGE_SLACK = 1e-13;
    const auto& patch = data_of<PatchData>(object);
    const auto t = intersect_plane(patch.plane, ray, tmin, tmax);
    if (!t) return false;
    const Vector point = ray.at(*t);
    const double a = dot(point - patch.vertices[0], patch.basis[0]);
    const double b = dot(point - patch.vertices[0], patch.basis[1]);
    if (!(a >= -EDGE_SLACK && b >= -EDGE_SLACK && a + b <= 1 + EDGE_SLACK)) return false;
    const Vector normal = (1 - a - b) * patch.normals[0] + a * patch.normals[1] + b * patch.normals[2];
    add_intersection(hits, object, *t, point, normalized(normal));
    return true;
}

void PatchRender(const Object& object, const ClipTree* clip, bool invert) {
    const auto& patch = data_of<PatchData>(object);
    if (patch.plane.normal == Vector{}) return;
    const auto vertex = [&](size_t i) { return carry_to_world(object, patch.vertices[i], patch.normals[i], invert); };
    render_polygon(object, std::array{vertex(0), vertex(1), vertex(2)}, clip);
}

constexpr ObjectOps PATCH_OPS{PatchRender, PatchIntersect, NeverInside};

}  // namespace

void make_patch(Object& object, const std::array<Vector, 3>& vertices, const std::array<Vector, 3>& normals) {
    // The sine of an angle that rounding cannot tell from none.
    constexpr double COLLINEAR = 1e-14;
    PatchData patch{{}, {}, vertices, {normalized(normals[0]), normalized(normals[1]), normalized(normals[2])}};
    const Vector edge1 = vertices[1] - vertices[0];
    const Vector edge2 = vertices[2] - vertices[0];
    const Vector area = cross(edge1, edge2);

    // Collinear vertices leave the normal zero, so that every ray runs along the plane.
    if (length(area) > COLLINEAR * length(edge1) * length(edge2)) {
        patch.plane = plane_through(vertices[0], area / length(area));
        const auto basis = invert_3x3_matrix({edge1, edge2, patch.plane.normal});
        patch.basis = {basis[0], basis[1]};
    }
    set_shape(object, OBJ_PATCH, PATCH_OPS, patch, "Failed to allocate triangle data\n");
    object.box = box_of_points(vertices);
}

}  // namespace vistrel
