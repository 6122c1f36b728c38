/*
 * Turns a name and its arguments into an expression node. One table holds the functions and
 * variables with the counts of arguments they accept; make_call looks there first, then among the
 * colour names, and otherwise reports an error. The same table, searched by token instead of by
 * name, gives messages the name of a function.
 */
#include "expr/builtins.h"

#include <algorithm>
#include <string_view>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "expr/color_names.h"

namespace vistrel {
namespace {

constexpr size_t MAX_ARGUMENTS = 3;

struct Builtin {
    const char* name;
    Token token;
    size_t min_arguments;
    size_t max_arguments;
};

constexpr Builtin BUILTINS[] = {
    {"acos", TOK_ACOS, 1, 1},
    {"asin", TOK_ASIN, 1, 1},
    {"atan", TOK_ATAN, 1, 1},
    {"brownian", TOK_BROWNIAN, 1, 2},
    {"ceil", TOK_CEIL, 1, 1},
    {"color_wheel", TOK_COLOR_WHEEL, 3, 3},
    {"cos", TOK_COS, 1, 1},
    {"cosh", TOK_COSH, 1, 1},
    {"cylindrical_imagemap", TOK_CYLINDRICAL_IMAGEMAP, 2, 3},
    {"degrees", TOK_DEGREES, 1, 1},
    {"dnoise", TOK_DNOISE, 1, 2},
    {"exp", TOK_EXP, 1, 1},
    {"fabs", TOK_FABS, 1, 1},
    {"floor", TOK_FLOOR, 1, 1},
    {"fmod", TOK_FMOD, 2, 2},
    {"frame", TOK_FRAME, 0, 0},
    {"i", TOK_I, 0, 0},
    {"l", TOK_L, 0, 0},
    {"ln", TOK_LN, 1, 1},
    {"log", TOK_LOG, 1, 1},
    {"n", TOK_N, 0, 0},
    {"p", TOK_P, 0, 0},
    {"planar_imagemap", TOK_PLANAR_IMAGEMAP, 2, 3},
    {"radians", TOK_RADIANS, 1, 1},
    {"sawtooth", TOK_SAWTOOTH, 1, 1},
    {"sin", TOK_SIN, 1, 1},
    {"sinh", TOK_SINH, 1, 1},
    {"spherical_imagemap", TOK_SPHERICAL_IMAGEMAP, 2, 3},
    {"sqrt", TOK_SQRT, 1, 1},
    {"tan", TOK_TAN, 1, 1},
    {"tanh", TOK_TANH, 1, 1},
    {"visible", TOK_VISIBLE, 2, 2},
    {"w", TOK_W, 0, 0},
    {"x", TOK_X, 0, 0},
    {"y", TOK_Y, 0, 0},
    {"z", TOK_Z, 0, 0},
};

const Builtin* lookup_builtin(std::string_view name) {
    const Builtin* found = std::ranges::find(BUILTINS, name, &Builtin::name);
    return found == std::end(BUILTINS) ? nullptr : found;
}

// These are keywords, and so arrive as names only when written with a capital letter.
bool is_reserved(std::string_view name) {
    constexpr std::string_view RESERVED[] = {"color_map", "end_frame", "image", "start_frame", "total_frames"};
    return std::ranges::find(RESERVED, name) != std::end(RESERVED);
}

Expr make_builtin_node(const Builtin& builtin, const Expr& a, const Expr& b, const Expr& c) {
    // The frame number is read while the node is built, so it is a constant of the expression from
    // then on.
    if (builtin.token == TOK_FRAME) return make_value_node(animation.current_frame);
    if (builtin.token == TOK_DEGREES) return make_node(TOK_TIMES, make_value_node(180 / PI), a);
    if (builtin.token == TOK_RADIANS) return make_node(TOK_TIMES, make_value_node(RADIANS_PER_DEGREE), a);
    if (builtin.max_arguments == 1) return make_function1_node(builtin.token, a);
    if (builtin.max_arguments == 3) return make_function3_node(builtin.token, a, b, c);
    // What is left takes either two arguments or none. A variable has null for both and so becomes
    // a node without children, which is how eval_node knows it.
    return make_node(builtin.token, a, b);
}

}  // namespace

Expr make_call(const std::string& name, ExprList arguments) {
    const size_t count = arguments.size();
    if (count > MAX_ARGUMENTS) report_parse_error("Too many arguments\n");

    const Builtin* builtin = lookup_builtin(name);
    if (builtin != nullptr && builtin->min_arguments <= count && count <= builtin->max_arguments) {
        // Pads with null, so that three arguments can be read whatever the count: brownian(P)
        // passes P, null, null, and eval_brownian answers the null with its default.
        arguments.resize(MAX_ARGUMENTS);
        return make_builtin_node(*builtin, arguments[0], arguments[1], arguments[2]);
    }
    // A function's name may also be a colour: `tan` without arguments fails the range of 1 to 1
    // above, and is found here.
    if (count == 0) {
        if (const std::optional<Vector> color = lookup_color_name(name)) return make_vector_value_node(*color);
    }
    // A colour given arguments, such as red(1), also counts as undefined, because it is in neither
    // list.
    if (builtin == nullptr && !is_reserved(name)) report_parse_error("Token undefined: \"%s\"\n", name.c_str());
    report_parse_error("Wrong # of arguments (%zu) for: \"%s\"\n", count, name.c_str());
}

const char* function_name(Token kind) {
    // These tests come before the search because the table spells the first one differently and
    // lacks the other two.
    if (kind == TOK_BROWNIAN) return "fbm";
    if (kind == TOK_NOISE) return "noise";
    if (kind == TOK_ROTATE) return "rotate";
    const Builtin* found = std::ranges::find(BUILTINS, kind, &Builtin::token);
    return found == std::end(BUILTINS) ? "Unknown" : found->name;
}

}  // namespace vistrel
