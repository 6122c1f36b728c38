// How a Bezier patch is cut into flat pieces. The tree holds only the decisions: the nets are made on the way down.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/bezier_net.h"

namespace vistrel {

struct BezierNode {
    uint32_t first_child = 0;
    std::array<uint8_t, 2> parts{1, 1};  // in u and in v; the children count through v first
    uint8_t gaps = 0;                    // a bit for each `BezierSide` that is halved here but not by the neighbour

    size_t count() const { return size_t{parts[0]} * parts[1]; }
    bool is_leaf() const { return count() == 1; }
};

// The root comes first.
using BezierTree = std::vector<BezierNode>;

// Halves the net until each piece is flat, or has been halved as often as the limits allow. Too many pieces are a
// scene error.
BezierTree build_bezier_tree(const BezierNet& net, double flatness, int u_limit, int v_limit);

// Calls `visit(index, net)` for each child of a node that is no leaf.
template <typename Visit>
void for_each_child(BezierNode node, const BezierNet& net, const Visit& visit) {
    size_t index = node.first_child;
    const auto visit_strip = [&](const BezierNet& strip) {
        if (node.parts[1] == 1) return visit(index++, strip);
        for (const BezierNet& piece : split_bezier_v(strip)) visit(index++, piece);
    };
    if (node.parts[0] == 1) return visit_strip(net);
    for (const BezierNet& strip : split_bezier_u(net)) visit_strip(strip);
}

// A neighbour that is not halved has a straight side. To follow the curve there would open a crack.
BezierNet close_gaps(const BezierNode& node, BezierNet net);

// Calls `visit(index, net)` for a node and, as long as it returns true, for those below.
template <typename Visit>
void walk_bezier_nets(const BezierTree& tree, size_t index, const BezierNet& net, const Visit& visit) {
    const BezierNode& node = tree[index];
    if (!visit(index, net) || node.is_leaf()) return;
    for_each_child(node, close_gaps(node, net),
                   [&](size_t child, const BezierNet& piece) { walk_bezier_nets(tree, child, piece, visit); });
}

}  // namespace vistrel
