#include "scan/pixel.h"

#include "core/random.h"
#include "image/display.h"
#include "scan/zbuffer.h"
#include "trace/shade.h"

namespace vistrel {
namespace {

// The point is in the object's own space.
bool outside_clip_objects(const Object& object, Vector point) {
    for (const Object* level = &object; level != nullptr; level = level->parent) {
        point = to_outer_space(*level, point);
        if (level->clips && !is_inside(*level->clips, point)) return true;
    }
    return false;
}

Vector transform_to_csg_space(const Object& owner, const Vector& world) {
    return to_own_space(owner, owner.parent != nullptr ? transform_to_csg_space(*owner.parent, world) : world);
}

bool outside_clip_tree(const ClipTree* clip, const Vector& world) {
    for (; clip != nullptr; clip = clip->outer) {
        if (!inside_csg_nodes(clip->solid, transform_to_csg_space(*clip->solid.owner, world))) return true;
    }
    return false;
}

// The polygon's own normal, on the side that the normals of its vertices favour, or else on the eye's. A polygon
// that has shrunk to a line or a point faces the eye.
Vector facet_normal(std::span<const ScanVertex> vertices, const Vector& incident) {
    const Vector& first = vertices[0].world;
    Vector normal{}, favoured = vertices[0].normal;
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        normal += cross(vertices[i].world - first, vertices[i + 1].world - first);
    }
    for (size_t i = 1; i < vertices.size(); ++i) favoured += vertices[i].normal;
    const double side = dot(normal, favoured);
    if (side < 0 || (side == 0 && dot(normal, incident) > 0)) normal = -normal;
    const double size = length(normal);
    return size > 0 ? normal * (1 / size) : -incident;
}

// Where the normals of the vertices cancel out, however long or short they are, the polygon's own stands in.
Vector unit_normal(const PolygonSource& source, const Vector& normal, const Vector& incident) {
    constexpr double CANCELLED = 1e-6;
    const double size = length(normal);
    if (size <= CANCELLED * source.longest_normal) return facet_normal(source.vertices, incident);
    return normal * (1 / size);
}

}  // namespace

void scan_pixel(const PolygonSource& source, int column, int row, const ScreenVertex& at) {
    constexpr double AT_THE_EYE = 0.001;
    const Object& object = source.object;
    if (object.dither > 0 && object.dither < get_random_uniform()) return;

    const double w = 1 / at.w;
    const Vector world = at.world * w;
    const Vector local = at.local * w;
    if (outside_clip_objects(object, local) || outside_clip_tree(source.clip, world)) return;

    Vector incident = world - viewpoint.from;
    const auto depth = static_cast<float>(VecNormalize(incident));
    float& nearest = scan_frame.zbuffer[static_cast<size_t>(row)][static_cast<size_t>(column)];
    if (!(depth >= AT_THE_EYE && depth < nearest)) return;

    const Vector color = Shade(object, {world, local, unit_normal(source, at.normal, incident), incident}, {});
    scan_frame.sbuffer[static_cast<size_t>(row)][static_cast<size_t>(column)] = to_rgb(color);
    if (settings.display != DISPLAY_NONE) display_pixel(column, row, color);
    nearest = depth;
}

}  // namespace vistrel
