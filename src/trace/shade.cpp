/*
 * Follows a ray to the nearest thing it meets and works out the colour that comes back along it.
 * trace_ray finds the hit and passes it to Shade, which evaluates the surface's texture, starts
 * with ambient light, adds mirror and transmitted rays and then the lights. Those secondary rays
 * go through trace_ray again, so the two recurse until a ray misses, the depth limit is reached or
 * the weight gets too small. Rays towards lights take another path, through compute_shadow_filter,
 * which yields a tint instead of a colour. Settings, statistics, the current sample and the shadow
 * flag are globals shared by all of this.
 */
#include "trace/shade.h"

#include <utility>

#include "core/random.h"
#include "expr/eval.h"
#include "trace/intersect_object.h"
#include "trace/intersect_scene.h"
#include "trace/textures.h"
#include "trace/world.h"

namespace vistrel {
namespace {

// The range of every ray but the eye's.
constexpr double SECONDARY_TMIN = 0.001;
constexpr double SECONDARY_TMAX = 1e6;

// A ray that would count for no more than this is not traced.
constexpr double MIN_WEIGHT = 0.01;

// Polygons lie off the true surface, which is what their shadow rays meet.
constexpr double SCAN_SHADOW_TOLERANCE = 0.1;

// A CSG leaf without a texture takes that of the nearest parent with one, in that parent's own space.
Surface get_object_surface(const Object& object, SurfacePoint& at) {
    const Object* level = &object;
    // Each step up takes the local point out of the level being left, so it is in the space of the
    // level whose texture is finally evaluated. The world point and the normal are not touched by
    // the climb.
    for (; !level->texture; level = level->parent) {
        if (level->parent == nullptr) return default_surface;
        at.local = to_outer_space(*level, at.local);
    }
    return eval_texture(*level->texture, at);
}

SurfacePoint surface_point(const Ray& ray, const Intersection& hit) {
    return {.world = ray.at(hit.t), .local = hit.point, .normal = hit.normal, .incident = ray.direction};
}

Vector background_color() {
    if (!background.expr) return background.color;
    const auto [column, row, width, height] = current_sample;
    // Column 25 and row 10 of a 100 by 50 picture give (0.25, 0, 0.8). Only the sample's position
    // goes in, so a mirror ray that misses sees the same background as its eye ray would.
    const EvalContext context{
        .P = {static_cast<double>(column) / width, 0, static_cast<double>(height - row) / height}};
    const auto color = eval_vector(&context, *background.expr);
    if (!color) fatal(stderr, "Unresolved background expression\n");
    return *color;
}

// Nothing on total internal reflection. The normal faces the incident ray.
std::optional<Vector> refract_vector(double from_index, double to_index, const Vector& incident, const Vector& normal) {
    const double ratio = from_index / to_index;
    const double cos_in = -dot(incident, normal);
    // Snell's law, with the squared sine taken from the cosine. Going from index 1.5 to 1 with
    // cos_in 0.6, this is 1 - 2.25 * 0.64 = -0.44, so no ray gets out.
    const double cos_out_squared = 1 - square(ratio) * (1 - square(cos_in));
    if (cos_out_squared < 0) return std::nullopt;
    return ratio * incident + (ratio * cos_in - std::sqrt(cos_out_squared)) * normal;
}

// A point whose surface is known.
struct Shading {
    // Only a reference, so the surface must outlive this object; Shade keeps it in a local
    // variable.
    const Surface& surface;
    Vector point;
    Vector normal;
    Vector incident;
    int flags;  // those that both the settings and the object have

    // A hit's normal may point to either side, but refract_vector needs one that faces the
    // incoming ray.
    Vector facing_normal() const { return dot(incident, normal) < 0 ? normal : -normal; }
    bool allows(ShadeFlags flag) const { return (flags & flag) != 0; }
};

Vector trace_mirror_ray(const Shading& at, const RayPath& path) {
    return trace_ray({at.point, reflect_vector(-at.incident, at.facing_normal())}, path, statistics.reflected_rays);
}

// A ray in air enters the surface's medium. Any other ray is taken to be leaving it for air.
Vector trace_transmitted_ray(const Shading& at, const RayPath& path) {
    const bool entering = path.ior == 1;
    const double from_index = entering ? 1 : at.surface.ior;
    const double to_index = entering ? at.surface.ior : 1;
    // Entering a medium of index 1 bends nothing, so the direction is passed on as it is, without
    // the square root.
    const auto direction =
        entering && to_index == 1 ? at.incident : refract_vector(from_index, to_index, at.incident, at.facing_normal());
    // On total internal reflection the ray stays in its medium, so the path keeps its index. The
    // caller still scales the result by the transmission colour.
    if (!direction) return trace_mirror_ray(at, path);
    // The new index is stored in the path, which is how the next hit can tell whether the ray is
    // inside something.
    return trace_ray({at.point, *direction}, {path.depth, path.weight, to_index}, statistics.refracted_rays);
}

void add_secondary_rays(const Shading& at, const RayPath& path, Vector& color) {
    const Surface& surface = at.surface;
    // Weights multiply along the path. From an eye ray, a reflection of 0.05 gives a first mirror
    // ray of weight 0.05, which is traced, and a second of 0.0025, which is not.
    const RayPath reflected{path.depth + 1, surface.reflection * path.weight, path.ior};
    if (at.allows(SHADE_REFLECTION) && reflected.weight > MIN_WEIGHT) {
        color += surface.reflection * surface.reflect_color * trace_mirror_ray(at, reflected);
    }
    const RayPath transmitted{path.depth + 1, surface.transmission * path.weight, path.ior};
    if (at.allows(SHADE_TRANSMISSION) && transmitted.weight > MIN_WEIGHT) {
        color += surface.transmission * surface.transmit_color * trace_transmitted_ray(at, transmitted);
    }
}

// A two-sided surface turns its normal to the light, and leaves it so for the next.
void add_light_from(const Light& light, Shading& at, Vector& color) {
    Vector to_light = light.position - at.point;
    const double distance = VecNormalize(to_light);
    double cosine = dot(at.normal, to_light);
    if (cosine <= 0) {
        if (!at.allows(SHADE_TWO_SIDED)) return;
        cosine = -cosine;
        at.normal = -at.normal;
    }

    const double tolerance =
        settings.renderer == RENDER_SCAN_CONVERT ? SCAN_SHADOW_TOLERANCE : settings.shadow_tolerance;
    // The ray ends at the light, so objects behind the light cast no shadow. The tolerance is
    // where it starts, which keeps the surface from shadowing itself.
    const auto filter = compute_shadow_filter({at.point, to_light}, tolerance, distance);
    if (!filter) return;

    const Surface& surface = at.surface;
    const double strength = light.kind == LIGHT_SPOT ? compute_spot_factor(light, at.point) : light.intensity;
    color += *filter * (cosine * surface.diffuse * strength) * surface.diffuse_color;
    if (surface.specular == 0) return;
    const double highlight = surface.microfacet_fn(at.normal, to_light, -at.incident, surface.microfacet_param);
    color += *filter * (highlight * surface.specular * strength) * surface.specular_color * light.color;
}

std::optional<Vector> filter_through_surfaces(Ray ray, double tmin, double tmax) {
    constexpr int MAX_SURFACES = 10;
    constexpr double MIN_SQUARED_STRENGTH = 0.001;
    constexpr double AT_THE_LIGHT = 0.001;
    Vector filter = splat(1);
    // The loop also ends once little light is left: two white surfaces of transmission 0.1 bring
    // each component to 0.01 and the squared length to 0.0003. The filter gathered so far is then
    // returned, not nothing.
    for (int i = 0; i < MAX_SURFACES && length_squared(filter) > MIN_SQUARED_STRENGTH && tmax > AT_THE_LIGHT; ++i) {
        const auto hit = intersect_scene(ray, tmin, tmax);
        if (!hit) break;
        ray.origin = ray.at(hit->t);
        // The ray restarts at the hit, so the distance left shrinks with it: a light 5 away is 3
        // away after a hit at 2. The unchanged `tmin` must be positive, or the ray could meet the
        // same surface again.
        tmax -= hit->t;
        // Textures are not told the direction of a shadow ray.
        SurfacePoint at{.world = ray.origin, .local = hit->point, .normal = hit->normal, .incident = {1, 0, 0}};
        const Surface surface = get_object_surface(*hit->object, at);
        if (surface.transmission == 0) return std::nullopt;
        filter = filter * (surface.transmission * surface.transmit_color);
    }
    return filter;
}

}  // namespace

Vector trace_ray(const Ray& ray, const RayPath& path, Counter& counter) {
    // A path that is too deep adds black. With max_level 1 only eye rays are traced.
    if (path.depth >= settings.max_level) return {};
    ++counter;
    // The random number is drawn only when dithering is on, so the random sequence is otherwise
    // left alone.
    if (settings.dither_rays && get_random_uniform() >= settings.dither_rays_scale) return background_color();
    const auto hit = path.depth == 0 ? intersect_scene(ray, viewpoint.hither, viewpoint.yon)
                                     : intersect_scene(ray, SECONDARY_TMIN, SECONDARY_TMAX);
    return hit ? Shade(*hit->object, surface_point(ray, *hit), path) : background_color();
}

Vector Shade(const Object& object, const SurfacePoint& point, const RayPath& path) {
    // Evaluating the texture may move this copy's points into texture space and replace its
    // normal. Shading therefore takes the position from `point` but the normal from the copy.
    SurfacePoint textured = point;
    VecNormalize(textured.normal);
    const Surface surface = get_object_surface(object, textured);
    Shading at{surface, point.world, textured.normal, point.incident, settings.shade_flags & object.shading_flags};

    Vector color = surface.ambient_color * surface.ambient;
    add_secondary_rays(at, path, color);
    if (surface.diffuse == 0 && surface.specular == 0) return color;
    // Counts one ray for each light, even for lights that turn out to be behind the surface.
    statistics.shadow_rays += world.lights.size();
    for (const Light& light : world.lights) add_light_from(light, at, color);
    return color;
}

std::optional<Vector> compute_shadow_filter(Ray ray, double tmin, double tmax) {
    if ((settings.shade_flags & SHADE_SHADOWS) == 0) return splat(1);
    // The former value is put back afterwards, rather than false, so a call made during another
    // shadow test does not end that one's mark.
    const bool was_active = std::exchange(shadow_test_active, true);
    const auto filter = filter_through_surfaces(ray, tmin, tmax);
    shadow_test_active = was_active;
    return filter;
}

}  // namespace vistrel
