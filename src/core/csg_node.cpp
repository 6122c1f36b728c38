/*
 * Decides whether a point is inside a CSG tree by walking down from the node and combining the
 * answers of its leaves.
 */
#include "core/csg_node.h"

namespace vistrel {

bool inside_csg_nodes(const CsgNode& node, const Vector& point) {
    switch (node.type) {
        case CSG_UNION: return inside_csg_nodes(*node.left, point) || inside_csg_nodes(*node.right, point);
        case CSG_INTERSECTION: return inside_csg_nodes(*node.left, point) && inside_csg_nodes(*node.right, point);
        case CSG_INVERSE: return !inside_csg_nodes(*node.left, point);
        case CSG_LEAF: break;
    }
    const Object& leaf = *node.leaf;
    // A leaf with clips counts only where the point is inside those too.
    return is_inside(leaf, point) && (!leaf.clips || is_inside(*leaf.clips, point));
}

}  // namespace vistrel
