// The tree of a CSG object. Both renderers ask it what is inside.
#pragma once

#include <memory>

#include "core/object.h"

namespace vistrel {

enum CsgNodeType { CSG_LEAF = 50, CSG_UNION, CSG_INTERSECTION, CSG_INVERSE };

struct CsgNode {
    CsgNodeType type;
    int depth;                      // levels down to the deepest primitive
    const Object* owner = nullptr;  // the CSG object, in whose own space the tree lives
    ObjectPtr leaf = nullptr;
    std::unique_ptr<CsgNode> left = nullptr;  // the only child of an inverse
    std::unique_ptr<CsgNode> right = nullptr;
};

using CsgTree = std::unique_ptr<CsgNode>;

// The solids inside which a surface is drawn: one link for each intersection above it. The links may belong
// to different owners.
struct ClipTree {
    const CsgNode& solid;
    const ClipTree* outer;
};

// The point is in the own space of the node's owner.
bool inside_csg_nodes(const CsgNode& node, const Vector& point);

}  // namespace vistrel
