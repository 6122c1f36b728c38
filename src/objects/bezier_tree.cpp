/*
 * Decides how finely a patch is cut and records that as a flat vector of nodes, with no nets kept.
 * A recursive builder halves a net, appends the children side by side and descends into them; once
 * they are finished, the seams between them are followed to flag sides halved by one neighbour
 * alone. A later walk repeats the same halvings, and calls close_gaps() on a net before halving
 * it.
 */
#include "objects/bezier_tree.h"

#include "core/allocate.h"
#include "core/errors.h"

namespace vistrel {
namespace {

constexpr int MAX_PIECES = 1 << 20;
constexpr int MAX_HALVINGS = 40;

// The child of a node that is at `position` along the axis, and at `row` along the other. A leaf is its own child.
size_t child_at(const BezierTree& tree, size_t index, size_t axis, size_t position, size_t row) {
    const BezierNode& node = tree[index];
    if (node.is_leaf()) return index;
    // The clamp lets a node that is whole along an axis answer for both halves: with parts {2, 1},
    // axis 0, position 1 and row 1 give u = 1 and v = 0, so first_child + 1.
    const size_t u = std::min<size_t>(axis == 0 ? position : row, node.parts[0] - 1U);
    const size_t v = std::min<size_t>(axis == 0 ? row : position, node.parts[1] - 1U);
    return node.first_child + u * node.parts[1] + v;
}

// Follows the seam between two nodes, one before the other along the axis. Wherever only one side of it is halved,
// there is a gap to close.
void mark_gaps(BezierTree& tree, size_t axis, size_t before, size_t after) {
    if (tree[before].is_leaf() && tree[after].is_leaf()) return;
    const size_t rows_before = tree[before].parts[1 - axis];
    const size_t rows_after = tree[after].parts[1 - axis];
    if (rows_before > rows_after) tree[before].gaps |= axis == 0 ? 1 << U_END : 1 << V_END;
    if (rows_after > rows_before) tree[after].gaps |= axis == 0 ? 1 << U_START : 1 << V_START;
    // A leaf stays in place while the other side descends, so halvings further down that touch the
    // seam are compared with it too.
    for (size_t row = 0; row < std::max(rows_before, rows_after); ++row) {
        mark_gaps(tree, axis, child_at(tree, before, axis, 1, row), child_at(tree, after, axis, 0, row));
    }
}

void mark_gaps_between_children(BezierTree& tree, size_t index) {
    const auto parts = tree[index].parts;
    for (size_t axis = 0; axis < 2; ++axis) {
        if (parts[axis] == 1) continue;
        for (size_t row = 0; row < parts[1 - axis]; ++row) {
            mark_gaps(tree, axis, child_at(tree, index, axis, 0, row), child_at(tree, index, axis, 1, row));
        }
    }
}

struct TreeBuilder {
    double flatness;
    int u_limit, v_limit;
    BezierTree tree = BezierTree(1);
    size_t pieces = 1;

    void check_size(int depth) const {
        if (pieces <= MAX_PIECES && depth <= MAX_HALVINGS) return;
        report_parse_error(
            "Bezier patch cut too finely: it may have %d pieces, each halved %d times; lower the limits or raise the "
            "flatness",
            MAX_PIECES, MAX_HALVINGS);
    }

    void subdivide(size_t index, const BezierNet& net, int depth) {
        // Each axis has its own limit: with limits 3 and 1 the root is cut into four, the next two
        // levels only along u, and depth 3 is a leaf, for at most 16 pieces.
        const auto parts = [=](int limit) -> uint8_t { return depth < limit ? 2 : 1; };
        const BezierNode node{static_cast<uint32_t>(tree.size()), {parts(u_limit), parts(v_limit)}};
        if (node.is_leaf() || is_bezier_flat(net, flatness)) return;

        pieces += node.count() - 1;
        check_size(depth + 1);
        tree[index] = node;
        // The children get their slots before any grandchild is added, which keeps them adjacent
        // as child_at() expects. Growing may move the storage, so nodes are reached by index, not
        // by a held reference.
        tree.resize(tree.size() + node.count());
        for_each_child(node, net, [&](size_t child, const BezierNet& piece) { subdivide(child, piece, depth + 1); });
        mark_gaps_between_children(tree, index);
    }
};

}  // namespace

BezierTree build_bezier_tree(const BezierNet& net, double flatness, int u_limit, int v_limit) {
    const auto out_of_memory = [] { fatal(stdout, "Failed to allocate Bezier node\n"); };
    const OnOutOfMemory guard(out_of_memory);
    TreeBuilder builder{flatness, u_limit, v_limit};
    builder.subdivide(0, net, 0);
    return std::move(builder.tree);
}

BezierNet close_gaps(const BezierNode& node, BezierNet net) {
    for (const BezierSide side : {U_START, U_END, V_START, V_END}) {
        if ((node.gaps >> side & 1) != 0) straighten_side(net, side);
    }
    return net;
}

}  // namespace vistrel
