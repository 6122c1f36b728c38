/*
 * Draws a flat polygon by carrying its corners to world space, all with the same normal; there may
 * be at most `MAX_POLY_VERTICES` corners.
 */
#include "objects/tessellate.h"

namespace vistrel {

void render_facet(const Object& object, std::span<const Vector> corners, const Vector& normal, const ClipTree* clip,
                  bool invert) {
    std::array<ScanVertex, MAX_POLY_VERTICES> vertices;
    for (size_t i = 0; i < corners.size(); ++i) vertices[i] = carry_to_world(object, corners[i], normal, invert);
    render_polygon(object, std::span(vertices).first(corners.size()), clip);
}

}  // namespace vistrel
