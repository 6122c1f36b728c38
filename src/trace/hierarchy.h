// The bounding-slab hierarchy: the objects in groups of four, the groups in groups of four, and so on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vistrel {

inline constexpr size_t MAX_BOUNDING_CHILDREN = 4;

// An index into the object table. The nodes are numbered on from its end.
using Member = uint32_t;

struct BoundingNode {
    std::array<Member, MAX_BOUNDING_CHILDREN> children;
    uint32_t count;
};

// How far the children of a node reach along one slab's normal, side by side so that they are tested together.
struct alignas(64) SlabExtents {
    using Lanes = std::array<double, MAX_BOUNDING_CHILDREN>;
    std::array<Lanes, 2> sides;  // low, then high
};

struct Hierarchy {
    // The last node is no group of the scene's: it holds the root alone, which is thus tested like any child.
    std::vector<BoundingNode> nodes;
    std::vector<SlabExtents> extents;  // for each node, one for each slab

    bool stands() const { return !nodes.empty(); }

    // The nodes that take up places in the object table.
    size_t group_count() const { return stands() ? nodes.size() - 1 : 0; }
};

// Builds the world's hierarchy along its slab normals, and leaves its objects in a new order.
void build_bounding_slabs();

}  // namespace vistrel
