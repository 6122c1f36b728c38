#include "objects/shapes.h"
#include "objects/tessellate.h"

namespace vistrel {
namespace {

// Added to the squared radius, so that points computed on the surface count as inside.
constexpr double INSIDE_SLACK = 0.001;

struct SphereData {
    Vector center;
    double radius;
    double radius_squared;
};

bool SphereIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto& sphere = data_of<SphereData>(object);
    const Vector to_center = sphere.center - ray.origin;
    const double closest = dot(to_center, ray.direction);
    const double half_chord_squared = closest * closest - dot(to_center, to_center) + sphere.radius_squared;
    if (half_chord_squared < 0) return false;

    const double half_chord = std::sqrt(half_chord_squared);
    bool found = false;
    for (const double t : {closest - half_chord, closest + half_chord}) {
        if (!(tmin < t && t < tmax)) continue;
        const Vector point = ray.at(t);
        add_intersection(hits, object, t, point, point - sphere.center);
        found = true;
    }
    return found;
}

bool SphereInside(const Object& object, const Vector& point) {
    const auto& sphere = data_of<SphereData>(object);
    return length_squared(point - sphere.center) <= sphere.radius_squared + INSIDE_SLACK;
}

BoundingBox SphereSolidBox(const Object& object) {
    const auto& sphere = data_of<SphereData>(object);
    return box_around(sphere.center, std::sqrt(sphere.radius_squared + INSIDE_SLACK));
}

// u goes round the z axis, and v from the pole at -z to the pole at +z. Each pole is one point, which the short
// full turn would otherwise leave a little open.
void SphereRender(const Object& object, const ClipTree* clip, bool invert) {
    const auto& sphere = data_of<SphereData>(object);
    render_grid(object, clip, GridEnd::WRAP, GridEnd::EXACT, [&](double u, double v) {
        const double latitude = (v * FULL_TURN - PI) / 2;
        const bool at_pole = v == 0 || v == 1;
        const Vector outwards = at_pole ? Vector{0, 0, v == 0 ? -1.0 : 1.0}
                                        : around_z(u) * std::cos(latitude) + Vector{0, 0, std::sin(latitude)};
        return make_vertex(object, sphere.center + sphere.radius * outwards, outwards, invert);
    });
}

constexpr ObjectOps SPHERE_OPS{SphereRender, SphereIntersect, SphereInside, SphereSolidBox};

}  // namespace

void make_sphere(Object& object, const Vector& center, double radius) {
    set_shape(object, OBJ_SPHERE, SPHERE_OPS, SphereData{center, std::abs(radius), square(radius)},
              "Failed to allocate sphere data\n");
    object.u_steps = 16;
    object.v_steps = 8;
    object.box = box_around(center, radius);
}

}  // namespace vistrel
