// Expression trees. A node never changes once it is made, so copying a tree is sharing it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/vector.h"
#include "expr/color_map.h"
#include "image/picture.h"

namespace vistrel {

// The kinds of node, grouped by the fields they use. Messages show the numbers.
// clang-format off
enum Token {
    // `number`, `constant`, `term` and `picture`
    TOK_VALUE = 409, TOK_VECTOR_CONST = 411, TOK_TERM = 390, TOK_IMAGE = 324,

    // `entries`, and `left` for a default colour
    TOK_COLOR_MAP = 278,

    // No field: the variables
    TOK_X = 414, TOK_Y = 415, TOK_Z = 417, TOK_P = 347, TOK_W = 413, TOK_N = 337, TOK_I = 322, TOK_L = 326,

    // `operand`
    TOK_ACOS = 257, TOK_ASIN = 262, TOK_ATAN = 265, TOK_CEIL = 274, TOK_COS = 283, TOK_COSH = 284, TOK_EXP = 302,
    TOK_FABS = 304, TOK_FLOOR = 308, TOK_LN = 330, TOK_LOG = 331, TOK_SAWTOOTH = 368, TOK_SIN = 372, TOK_SINH = 373,
    TOK_SQRT = 378, TOK_TAN = 388, TOK_TANH = 389,

    // `left` and `right`
    TOK_PLUS = 353, TOK_MINUS = 336, TOK_TIMES = 393, TOK_DIVIDE = 296, TOK_POWER = 359, TOK_FMOD = 309, TOK_DOT = 298,
    TOK_SUBSCRIPT = 384, TOK_ROTATE = 367, TOK_VISIBLE = 408,
    TOK_LT = 328, TOK_LE = 333, TOK_GT = 315, TOK_GE = 316, TOK_EQ = 301, TOK_AND = 259, TOK_OR = 345,

    // `left`, and `right` when there is a second argument
    TOK_NOT = 340, TOK_NOISE = 338, TOK_DNOISE = 297, TOK_BROWNIAN = 305,

    // `operand`, `left` and `right`, in the order written; an image map may lack the last
    TOK_VECTOR = 412, TOK_CONDITIONAL = 280, TOK_COLOR_WHEEL = 279,
    TOK_PLANAR_IMAGEMAP = 352, TOK_SPHERICAL_IMAGEMAP = 376, TOK_CYLINDRICAL_IMAGEMAP = 287,

    // Built-in names that turn into nodes of other kinds
    TOK_DEGREES = 289, TOK_RADIANS = 361, TOK_FRAME = 310,
};
// clang-format on

// coefficient * x^power_x * y^power_y * z^power_z
struct Term {
    double coefficient, power_x, power_y, power_z;
};

struct ExprNode;
using Expr = std::shared_ptr<const ExprNode>;
using ExprList = std::vector<Expr>;

struct ExprNode {
    Token kind;
    int depth = 1;
    int size = 1;  // the nodes that an evaluation may visit: a shared subtree counts each time it is used

    Expr operand = nullptr;
    Expr left = nullptr;
    Expr right = nullptr;

    double number = 0;
    Vector constant = {};
    Term term = {};
    std::unique_ptr<const Picture> picture = nullptr;
    ColorMap entries = {};
};

// Everything that walks a tree recurses, and names can double a tree line by line. A node beyond either limit is
// a scene error.
inline constexpr int MAX_EXPRESSION_DEPTH = 1000;
inline constexpr int MAX_EXPRESSION_SIZE = 100000;

Expr make_node(Token kind, Expr left = nullptr, Expr right = nullptr);
Expr make_value_node(double number);
Expr make_vector_value_node(const Vector& constant);
Expr make_term_node(const Term& term);
Expr make_vector_node(Expr x, Expr y, Expr z);
Expr make_function1_node(Token kind, Expr operand);
Expr make_function3_node(Token kind, Expr first, Expr second, Expr third);
Expr make_conditional_node(Expr condition, Expr then, Expr otherwise);
Expr make_color_map_node(ColorMap entries, Expr default_color);
// Reads the picture now.
Expr make_image_node(const std::string& file_name);

}  // namespace vistrel
