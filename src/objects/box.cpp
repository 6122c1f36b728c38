/*
 * Intersects, tests and draws an axis-aligned box kept as its least and greatest corners.
 * make_box() sorts the two corners it is given, and the slab and inside tests rely on that order.
 * A ray is first narrowed to its stretch within the box; the ends of that stretch that pass the
 * range test become hits, with a normal found from the face the point lies on.
 */
#include "objects/box_span.h"
#include "objects/shapes.h"
#include "objects/tessellate.h"

namespace vistrel {
namespace {

constexpr double PARALLEL = 0.0001;
constexpr double ON_FACE = 0.0001;

struct BoxData {
    Vector min, max;
};

// At an edge, the first face that fits.
Vector BoxNormal(const BoxData& box, const Vector& point) {
    Vector normal{};
    for (int axis = 0; axis < 3; ++axis) {
        const bool on_far_face = std::abs(point[axis] - box.max[axis]) < ON_FACE;
        if (on_far_face || std::abs(point[axis] - box.min[axis]) < ON_FACE) {
            normal[axis] = on_far_face ? 1 : -1;
            return normal;
        }
    }
    warn(stderr, "Intersection point bad <%g, %g, %g> in BoxNormal\n", point.x, point.y, point.z);
    return {0, 0, 1};
}

bool BoxIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto& box = data_of<BoxData>(object);
    const auto span = intersect_box_slabs(ray, box.min, box.max, {tmin, tmax}, PARALLEL);
    if (!span) return false;
    bool found = false;
    for (const double t : {span->near, span->far}) {
        // The stretch was already cut to tmin and tmax, so an end equal to one of them may be no
        // face at all. From x = 0.5 in a box from 0 to 1, along +x with tmin 0 and tmax 9, it is 0
        // to 0.5, and only 0.5 is a hit.
        if (!(tmin < t && t < tmax)) continue;
        const Vector point = ray.at(t);
        add_intersection(hits, object, t, point, BoxNormal(box, point));
        found = true;
    }
    return found;
}

bool BoxInside(const Object& object, const Vector& point) {
    const auto& box = data_of<BoxData>(object);
    // Clamping leaves a point as it was only within the box, faces included.
    return max(box.min, min(box.max, point)) == point;
}

void BoxRender(const Object& object, const ClipTree* clip, bool invert) {
    struct Face {
        Vector normal;
        std::array<size_t, 4> corners;
    };
    // The table counts on corner i being at the far x, y or z when bit 0, 1 or 2 of i is set, so
    // the +x face lists the odd corners.
    constexpr Face FACES[] = {
        {{1, 0, 0}, {1, 3, 7, 5}},  {{-1, 0, 0}, {0, 4, 6, 2}}, {{0, 1, 0}, {2, 6, 7, 3}},
        {{0, -1, 0}, {0, 1, 5, 4}}, {{0, 0, 1}, {4, 6, 7, 5}},  {{0, 0, -1}, {0, 1, 3, 2}},
    };
    const auto& box = data_of<BoxData>(object);
    const std::array<Vector, 8> corners = corners_of(box_between(box.min, box.max));
    for (const auto& [normal, at] : FACES) {
        render_facet(object, std::array{corners[at[0]], corners[at[1]], corners[at[2]], corners[at[3]]}, normal, clip,
                     invert);
    }
}

constexpr ObjectOps BOX_OPS{BoxRender, BoxIntersect, BoxInside};

}  // namespace

void make_box(Object& object, const Vector& corner1, const Vector& corner2) {
    if (corner1.x == corner2.x || corner1.y == corner2.y || corner1.z == corner2.z) fatal(stderr, "Degenerate box.\n");
    set_shape(object, OBJ_BOX, BOX_OPS, BoxData{min(corner1, corner2), max(corner1, corner2)},
              "Failed to allocate box data\n");
    object.box = box_between(corner1, corner2);
}

}  // namespace vistrel
