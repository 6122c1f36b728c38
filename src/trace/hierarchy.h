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

// One number for each child of a node, side by side so that all four are computed together.
using Lanes [[gnu::vector_size(MAX_BOUNDING_CHILDREN * sizeof(double))]] = double;

// Where the children of a node begin, or end, along one slab's normal.
struct alignas(sizeof(Lanes)) Side {
    Lanes lanes;
};

// Built along the world's slab normals.
struct Hierarchy {
    size_t slab_count = 0;

    // For each node, the low and then the high side of each slab in turn: all that a ray tests of a node lies
    // together.
    std::vector<Side> sides;

    // The last node is no group of the scene's: it holds the root alone, which is thus tested like any child.
    std::vector<BoundingNode> nodes;

    bool stands() const { return !nodes.empty(); }

    // The nodes that take up places in the object table.
    size_t group_count() const { return stands() ? nodes.size() - 1 : 0; }

    size_t sides_per_node() const { return 2 * slab_count; }
    const Side* sides_of(size_t node) const { return &sides[node * sides_per_node()]; }
};

// Builds the world's hierarchy along its slab normals, and leaves its objects in a new order.
void build_bounding_slabs();

}  // namespace vistrel
