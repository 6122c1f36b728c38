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

// The normal is bad where those of the vertices cancel out, however long or short they are.
Vector unit_normal(const Vector& normal, double longest_normal) {
    constexpr double CANCELLED = 1e-6;
    const double size = length(normal);
    if (size <= CANCELLED * longest_normal) {
        fatal(stdout, "Bad normal: <%g, %g, %g> on triangle\n", normal.x, normal.y, normal.z);
    }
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

    const Vector color = Shade(object, {world, local, unit_normal(at.normal, source.longest_normal), incident}, {});
    scan_frame.sbuffer[static_cast<size_t>(row)][static_cast<size_t>(column)] = to_rgb(color);
    if (settings.display != DISPLAY_NONE) display_pixel(column, row, color);
    nearest = depth;
}

}  // namespace vistrel
