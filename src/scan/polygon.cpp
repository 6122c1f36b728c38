#include "scan/polygon.h"

namespace vistrel {

ScanVertex carry_to_world(const Object& object, const Vector& point, const Vector& normal, bool invert) {
    ScanVertex vertex{point, point, invert ? -normal : normal};
    for (const Object* level = &object; level != nullptr; level = level->parent) {
        if (!level->transform) continue;
        vertex.world = transform_point(vertex.world, *level->transform);
        vertex.normal = transform_normal(vertex.normal, *level->transform);
    }
    return vertex;
}

ScanVertex make_vertex(const Object& object, const Vector& point, const Vector& normal, bool invert) {
    ScanVertex vertex = carry_to_world(object, point, normal, invert);
    VecNormalize(vertex.normal);
    return vertex;
}

void render_polygon(const Object&, std::span<const ScanVertex>, const ClipTree*) {}

}  // namespace vistrel
