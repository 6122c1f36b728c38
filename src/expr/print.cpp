/*
 * Writes an expression tree as text by walking it recursively. print_expression first asks
 * pattern_of for a template; print_pattern copies that out and calls back into print_expression
 * for the children it names. Kinds without a template are constants, terms and colour maps, which
 * print their own data, and the remainder, which print as function calls.
 */
#include "expr/print.h"

#include <cstdio>
#include <utility>

#include "expr/builtins.h"

namespace vistrel {
namespace {

// Prints `pattern` with the operand, the left and the right child in place of '0', '1' and '2'.
void print_pattern(const char* pattern, const ExprNode& node) {
    // A digit 0, 1 or 2 is a placeholder wherever it stands, so a pattern cannot contain one as
    // plain text. The child it names is dereferenced unchecked and must exist.
    for (; *pattern != 0; ++pattern) {
        switch (*pattern) {
            case '0': print_expression(*node.operand); break;
            case '1': print_expression(*node.left); break;
            case '2': print_expression(*node.right); break;
            default: std::putchar(*pattern);
        }
    }
}

// Null for the kinds that need more than their children and fixed text.
const char* pattern_of(Token kind) {
    switch (kind) {
        case TOK_X: return "xx";
        case TOK_Y: return "yy";
        case TOK_Z: return "zz";
        case TOK_P: return "P";
        case TOK_W: return "W";
        case TOK_N: return "N";
        case TOK_I: return "I";
        case TOK_L: return "l";
        case TOK_IMAGE: return "image()";
        case TOK_VECTOR: return "012";
        case TOK_COLOR_WHEEL: return "color_wheel(0,1,2)";
        case TOK_CONDITIONAL: return "(0?1:2)";
        case TOK_PLUS: return "(1+2)";
        case TOK_MINUS: return "(1-2)";
        case TOK_TIMES: return "(1*2)";
        case TOK_DIVIDE: return "(1/2)";
        case TOK_POWER: return "(1^2)";
        case TOK_DOT: return "(1.2)";
        // Comparisons get no brackets of their own, unlike arithmetic and the logical operators.
        case TOK_EQ: return "1==2";
        case TOK_GT: return "1>2";
        case TOK_GE: return "1>=2";
        case TOK_LT: return "1<2";
        case TOK_LE: return "1<=2";
        case TOK_AND: return "(1&&2)";
        case TOK_OR: return "(1||2)";
        case TOK_NOT: return "!(1)";
        case TOK_SUBSCRIPT: return "1[2]";
        default: return nullptr;
    }
}

void print_term(const Term& term) {
    const char* separator = "";
    // A coefficient of 1 is left out unless no variable follows, so the constant term 1 still
    // prints as "1" and not as nothing.
    if (term.coefficient != 1 || (term.power_x == 0 && term.power_y == 0 && term.power_z == 0)) {
        std::printf("%g", term.coefficient);
        separator = "*";
    }
    for (const auto& [name, power] : {std::pair{'x', term.power_x}, {'y', term.power_y}, {'z', term.power_z}}) {
        if (power == 0) continue;
        // The first factor printed takes the empty separator and leaves "*" for those after it:
        // coefficient 3 with powers 2, 0 and 1 gives "3*x^2*z".
        std::printf("%s%c", std::exchange(separator, "*"), name);
        if (power != 1) std::printf("^%g", power);
    }
}

void print_color_map(const ColorMap& entries) {
    std::printf("color_map(");
    for (const ColorMapEntry& e : entries) {
        std::printf("[%g, %g, <%g, %g, %g>, <%g, %g, %g>]\n", e.start, e.end, e.color1.x, e.color1.y, e.color1.z,
                    e.color2.x, e.color2.y, e.color2.z);
    }
    std::printf(")");
}

void print_call(const ExprNode& node) {
    std::printf("%s(", function_name(node.kind));
    const char* separator = "";
    // Arguments come out in the order operand, left, right. Absent children are skipped without
    // leaving a stray comma.
    for (const ExprNode* argument : {node.operand.get(), node.left.get(), node.right.get()}) {
        if (argument == nullptr) continue;
        std::printf("%s", std::exchange(separator, ", "));
        print_expression(*argument);
    }
    std::printf(")");
}

}  // namespace

void print_expression(const ExprNode& node) {
    // The pattern has to be tried first, because the default case below takes any kind it does not
    // know for a function.
    if (const char* pattern = pattern_of(node.kind)) return print_pattern(pattern, node);
    switch (node.kind) {
        case TOK_VALUE: std::printf("v%g", node.number); break;
        case TOK_VECTOR_CONST: std::printf("<%g %g %g >", node.constant.x, node.constant.y, node.constant.z); break;
        case TOK_TERM: print_term(node.term); break;
        case TOK_COLOR_MAP: print_color_map(node.entries); break;
        default: print_call(node);
    }
}

}  // namespace vistrel
