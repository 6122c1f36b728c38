/*
 * Flat polygons of three corners or more, convex or not, even with edges that cross. The corners
 * are kept turned face on, so that tests on the outline need only x and y. A ray meets the plane
 * first, and the point it hits is then tested by counting edges. Drawing passes a small convex
 * outline on whole, has others cut into trapezoids, and turns each piece back before it is
 * rendered.
 */
#include "objects/outline.h"
#include "objects/plane.h"
#include "objects/shapes.h"
#include "objects/tessellate.h"

namespace vistrel {
namespace {

// An order of the coordinates that puts the one along which the polygon faces most in the place of z.
enum class Facing { X, Y, Z };

Vector face_on(const Vector& p, Facing facing) {
    return facing == Facing::X ? Vector{p.y, p.z, p.x} : facing == Facing::Y ? Vector{p.x, p.z, p.y} : p;
}

// Undoes `face_on`. For X that turned (1, 2, 3) into (2, 3, 1), which takes the opposite rotation;
// for Y it was a swap, which undoes itself.
Vector turn_back(const Vector& p, Facing facing) {
    return facing == Facing::X ? Vector{p.z, p.x, p.y} : face_on(p, facing);
}

Facing facing_of(const Vector& normal) {
    const Vector size = max(normal, -normal);
    if (size.x > size.y && size.x > size.z) return Facing::X;
    return size.y > size.z ? Facing::Y : Facing::Z;
}

struct PolygonData {
    Plane plane;
    Facing facing;
    std::vector<Vector> outline;  // the vertices, face on
};

// Whether the edge crosses the line from the point towards -x.
bool passes_left_of(const Vector& point, const Vector& from, const Vector& to) {
    constexpr double ON_EDGE = 1e-6;
    // An end at the very height of the point counts as above it, so a corner where the outline
    // passes through that height is counted once, not twice. Level edges drop out.
    if ((point.y > from.y) == (point.y > to.y)) return false;
    const bool from_left = point.x > from.x;
    if (from_left == (point.x > to.x)) return from_left;
    const double slope = (to.y - from.y) / (to.x - from.x);
    // The edge's x at the point's height, less the point's x. From (0, 0) to (4, 2), with the
    // point at (1, 1), it is 3 - 1 / 0.5 = 2 - 1 = 1, so the edge passes on the right.
    return (to.x - point.x) - (to.y - point.y) / slope < ON_EDGE;
}

bool encloses(std::span<const Vector> outline, const Vector& point) {
    bool inside = false;
    const Vector* from = &outline.back();
    for (const Vector& to : outline) inside ^= passes_left_of(point, *std::exchange(from, &to), to);
    return inside;
}

bool PolygonIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto& polygon = data_of<PolygonData>(object);
    const auto t = intersect_plane(polygon.plane, ray, tmin, tmax);
    if (!t) return false;
    const Vector point = ray.at(*t);
    if (!encloses(polygon.outline, face_on(point, polygon.facing))) return false;
    add_intersection(hits, object, *t, point, polygon.plane.normal);
    return true;
}

// Takes in the whole half-space behind the plane, whatever the outline.
bool PolygonInside(const Object& object, const Vector& point) {
    return data_of<PolygonData>(object).plane.is_behind(point);
}

void render_piece(const Object& object, std::span<const Vector> piece, const ClipTree* clip, bool invert) {
    const auto& polygon = data_of<PolygonData>(object);
    // A piece may have no more corners than this holds, which is why larger outlines are cut up
    // even when convex.
    std::array<Vector, MAX_POLY_VERTICES> corners;
    for (size_t i = 0; i < piece.size(); ++i) corners[i] = turn_back(piece[i], polygon.facing);
    render_facet(object, std::span(corners).first(piece.size()), polygon.plane.normal, clip, invert);
}

void PolygonRender(const Object& object, const ClipTree* clip, bool invert) {
    const std::vector<Vector>& outline = data_of<PolygonData>(object).outline;
    if (!std::ranges::all_of(outline, [](const Vector& p) { return std::isfinite(length_squared(p)); })) return;
    if (outline.size() <= MAX_POLY_VERTICES && is_convex(outline)) return render_piece(object, outline, clip, invert);

    // Shared by all polygons, so only one may be cut at a time.
    static OutlineCutter cutter;
    for (cutter.start(outline); !aborted && cutter.next_band();) {
        for (const auto& piece : cutter.pieces()) render_piece(object, piece, clip, invert);
    }
}

constexpr ObjectOps POLYGON_OPS{PolygonRender, PolygonIntersect, PolygonInside, UnboundedSolid};

// A vertex after the third may stray from the plane, where rays meet the polygon.
BoundingBox box_in_plane(const PolygonData& polygon) {
    const Vector normal = face_on(polygon.plane.normal, polygon.facing);
    BoundingBox box{};
    for (const Vector& vertex : polygon.outline) {
        // Moves the vertex along z alone, since `encloses` ignores z. The divisor is the normal's
        // largest component, so it stays well away from zero.
        const Vector in_plane = vertex - Vector{0, 0, (dot(normal, vertex) - polygon.plane.offset) / normal.z};
        const BoundingBox point{turn_back(in_plane, polygon.facing), {}};
        // A union with the initial box would draw in the origin.
        box = &vertex == &polygon.outline.front() ? point : union_bounds(box, point);
    }
    return box;
}

}  // namespace

void make_polygon(Object& object, std::vector<Vector> vertices) {
    const Vector normal = normalized(cross(vertices[1] - vertices[0], vertices[2] - vertices[0]));
    // The plane must read the first corner before the list is moved; the braces keep that order.
    PolygonData polygon{plane_through(vertices[0], normal), facing_of(normal), std::move(vertices)};
    for (Vector& vertex : polygon.outline) vertex = face_on(vertex, polygon.facing);
    object.box = box_in_plane(polygon);
    set_shape(object, OBJ_POLYGON, POLYGON_OPS, std::move(polygon), "Failed to allocate polygon data\n");
}

}  // namespace vistrel
