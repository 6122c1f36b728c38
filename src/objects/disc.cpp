/*
 * Makes a flat ring, or a full disc when the inner radius is 0, and supplies the functions that
 * intersect, test and draw it. make_disc checks the sizes, scales the normal to unit length and
 * stores it with the centre and radii. The other functions only read that data, and the drawing
 * relies on the unit normal.
 */
#include "objects/plane.h"
#include "objects/shapes.h"
#include "objects/tessellate.h"

namespace vistrel {
namespace {

struct DiscData {
    Plane plane;
    Vector center;
    double inner_radius;
    double outer_radius;
};

bool DiscIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto& disc = data_of<DiscData>(object);
    const auto t = intersect_plane(disc.plane, ray, tmin, tmax);
    if (!t) return false;
    const Vector point = ray.at(*t);
    const double radius_squared = length_squared(point - disc.center);
    // Comparing squares avoids a root, and a point exactly on either rim is a hit. With radii 1
    // and 2, a point 1.5 from the centre gives 2.25, which lies between 1 and 4.
    if (radius_squared < square(disc.inner_radius) || radius_squared > square(disc.outer_radius)) return false;
    add_intersection(hits, object, *t, point, disc.plane.normal);
    return true;
}

bool DiscInside(const Object& object, const Vector& point) { return data_of<DiscData>(object).plane.is_behind(point); }

// u goes round the centre, and v from the inner rim to the outer.
void DiscRender(const Object& object, const ClipTree* clip, bool invert) {
    const auto& disc = data_of<DiscData>(object);
    // make_disc lets such radii through. No point can then pass the test in DiscIntersect, so
    // nothing is drawn either.
    if (disc.inner_radius > disc.outer_radius) return;
    const Vector& normal = disc.plane.normal;
    // Either form is at right angles to the normal. The first would vanish for a normal of (0, 0,
    // 1), where the second gives (0, 1, 0).
    const Vector in_plane = normal.x != 0 ? Vector{normal.y, -normal.x, 0} : Vector{0, normal.z, -normal.y};
    const Vector first_axis = in_plane / std::hypot(in_plane.x, in_plane.y, in_plane.z);
    const Vector second_axis = cross(normal, first_axis);
    render_grid(object, clip, GridEnd::WRAP, GridEnd::OPEN, [&](double u, double v) {
        const Vector turn = around_z(u);
        const double radius = disc.inner_radius + (disc.outer_radius - disc.inner_radius) * v;
        return make_vertex(object, disc.center + radius * (turn.x * first_axis + turn.y * second_axis), normal, invert);
    });
}

constexpr ObjectOps DISC_OPS{DiscRender, DiscIntersect, DiscInside, UnboundedSolid};

}  // namespace

void make_disc(Object& object, const Vector& center, const Vector& normal, double inner_radius, double outer_radius) {
    Vector unit_normal = normal;
    if (outer_radius < MIN_SHAPE_SIZE || inner_radius < 0 || VecNormalize(unit_normal) < MIN_SHAPE_SIZE) {
        fatal(stderr, "Degenerate disc.\n");
    }
    set_shape(object, OBJ_DISC, DISC_OPS,
              DiscData{plane_through(center, unit_normal), center, inner_radius, outer_radius},
              "Failed to allocate disc data\n");
    object.box = box_around(center, outer_radius);
}

}  // namespace vistrel
