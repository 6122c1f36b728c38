/*
 * Builds the nodes of expression trees. The makers place their arguments in the fields that the
 * kind uses and hand the node to finish_node, which derives its depth and size from its children,
 * checks the limits and moves it into shared ownership. Trees therefore grow from the leaves up,
 * and a child must be finished before its parent.
 */
#include "expr/node.h"

#include <utility>

#include "core/allocate.h"
#include "core/errors.h"

namespace vistrel {
namespace {

// A sum of two numbers has depth 2 and size 3. Adding that sum to itself gives depth 3 and size 7,
// because the shared child counts twice. Null children are skipped, so a leaf keeps depth 1 and
// size 1.
Expr finish_node(ExprNode node, const char* out_of_memory) {
    for (const ExprNode* child : {node.operand.get(), node.left.get(), node.right.get()}) {
        if (child == nullptr) continue;
        node.depth = std::max(node.depth, child->depth + 1);
        node.size += child->size;
    }
    if (node.depth > MAX_EXPRESSION_DEPTH) {
        report_parse_error("Expression nested too deeply: it may have %d levels, and each term of a sum is one",
                           MAX_EXPRESSION_DEPTH);
    }
    if (node.size > MAX_EXPRESSION_SIZE) {
        report_parse_error("Expression too large: it may have %d operators and operands", MAX_EXPRESSION_SIZE);
    }
    return share(std::move(node), [=] { fatal(stdout, "%s", out_of_memory); });
}

}  // namespace

Expr make_node(Token kind, Expr left, Expr right) {
    return finish_node({.kind = kind, .left = std::move(left), .right = std::move(right)},
                       "Failed to allocate a node\n");
}

Expr make_value_node(double number) {
    return finish_node({.kind = TOK_VALUE, .number = number}, "Failed to allocate a value node\n");
}

Expr make_vector_value_node(const Vector& constant) {
    return finish_node({.kind = TOK_VECTOR_CONST, .constant = constant}, "Failed to allocate a vector node\n");
}

Expr make_term_node(const Term& term) {
    return finish_node({.kind = TOK_TERM, .term = term}, "Failed to allocate a value node\n");
}

// The fields follow the order written, so x lands in `operand`, y in `left` and z in `right`.
Expr make_vector_node(Expr x, Expr y, Expr z) {
    return finish_node({.kind = TOK_VECTOR, .operand = std::move(x), .left = std::move(y), .right = std::move(z)},
                       "Failed to allocate a vector node\n");
}

Expr make_function1_node(Token kind, Expr operand) {
    return finish_node({.kind = kind, .operand = std::move(operand)}, "Failed to allocate a function(1) node\n");
}

Expr make_function3_node(Token kind, Expr first, Expr second, Expr third) {
    return finish_node(
        {.kind = kind, .operand = std::move(first), .left = std::move(second), .right = std::move(third)},
        "Failed to allocate a value node\n");
}

Expr make_conditional_node(Expr condition, Expr then, Expr otherwise) {
    return make_function3_node(TOK_CONDITIONAL, std::move(condition), std::move(then), std::move(otherwise));
}

// The default colour goes in `left`, where finish_node counts it towards depth and size like any
// other child.
Expr make_color_map_node(ColorMap entries, Expr default_color) {
    return finish_node({.kind = TOK_COLOR_MAP, .left = std::move(default_color), .entries = std::move(entries)},
                       "Failed to allocate a node\n");
}

// The node is the sole owner of the picture, so trees that share the node also share the one copy
// of its pixels.
Expr make_image_node(const std::string& file_name) {
    auto picture = allocate(read_tga_image(file_name), [] { fatal(stdout, "Failed to allocate picture data\n"); });
    return finish_node({.kind = TOK_IMAGE, .picture = std::move(picture)}, "Failed to allocate an image node\n");
}

}  // namespace vistrel
