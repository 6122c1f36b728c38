/*
 * Computes the value of an expression by walking down its tree. eval_node sends the kinds with
 * rules of their own to a helper and sorts the others by the children they have: an operand makes
 * a function, a left child an operator, and no child a variable. The helpers call back into
 * eval_node for their children, and a Failure below usually becomes a Failure above, so one bad
 * leaf can undo the whole expression. Mistakes that leave no sensible way on are fatal instead.
 */
#include "expr/eval.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/transform.h"
#include "expr/image_map.h"
#include "expr/noise.h"
#include "expr/print.h"

namespace vistrel {
namespace {

// Truth is an ordinary number, so a comparison can be used in arithmetic: (x > 2) * 5 is 5 or 0.
Value truth(bool holds) { return holds ? 1.0 : 0.0; }

Value eval_variable(const EvalContext* context, Token kind) {
    // Even `l`, which needs nothing from the context, fails here, so no variable can pass for a
    // constant.
    if (context == nullptr) return Failure{};
    switch (kind) {
        case TOK_X: return context->P.x;
        case TOK_Y: return context->P.y;
        case TOK_Z: return context->P.z;
        case TOK_P: return context->P;
        case TOK_W: return context->W;
        case TOK_N: return context->N;
        case TOK_I: return context->I;
        default: return 0.0;  // nothing gives `l` a value
    }
}

// The three children as the components of a vector. It stops at the first that is no scalar.
std::optional<Vector> eval_components(const EvalContext* context, const ExprNode& node) {
    const auto x = eval_scalar(context, *node.operand);
    const auto y = x ? eval_scalar(context, *node.left) : std::nullopt;
    const auto z = y ? eval_scalar(context, *node.right) : std::nullopt;
    // Each step needs the one before it, so a value in z proves that x and y have theirs.
    if (!z) return std::nullopt;
    return Vector{*x, *y, *z};
}

Value eval_vector_literal(const EvalContext* context, const ExprNode& node) {
    if (const auto components = eval_components(context, node)) return *components;
    warn(stdout, "Invalid vector expression in eval_node\n");
    return Failure{};
}

Value eval_color_wheel(const EvalContext* context, const ExprNode& node) {
    if (const auto components = eval_components(context, node)) return compute_color_wheel(*components);
    return Failure{};
}

Value apply_function(Token kind, double x) {
    // An argument outside a function's domain is no Failure: sqrt(-1) gives NaN, which travels on
    // as a number.
    switch (kind) {
        case TOK_ACOS: return std::acos(x);
        case TOK_ASIN: return std::asin(x);
        case TOK_ATAN: return std::atan(x);
        case TOK_CEIL: return std::ceil(x);
        case TOK_COS: return std::cos(x);
        case TOK_COSH: return std::cosh(x);
        case TOK_EXP: return std::exp(x);
        case TOK_FABS: return std::abs(x);
        case TOK_FLOOR: return std::floor(x);
        case TOK_LN: return std::log(x);
        case TOK_LOG: return std::log10(x);
        case TOK_SAWTOOTH: return compute_sawtooth(x);
        case TOK_SIN: return std::sin(x);
        case TOK_SINH: return std::sinh(x);
        case TOK_SQRT: return std::sqrt(x);
        case TOK_TAN: return std::tan(x);
        case TOK_TANH: return std::tanh(x);
        default: return Failure{};
    }
}

Value eval_function(const EvalContext* context, const ExprNode& node) {
    const Value operand = eval_node(context, *node.operand);
    if (const auto* x = std::get_if<double>(&operand)) return apply_function(node.kind, *x);
    // Scenes rely on |v| being the square of the length.
    if (const auto* v = std::get_if<Vector>(&operand); v != nullptr && node.kind == TOK_FABS) return dot(*v, *v);
    return Failure{};
}

bool eval_visible(const Vector& from, const Vector& to) {
    constexpr double SAME_POINT = 1e-5;
    constexpr double CLEAR_OF_SURFACE = 0.001;
    // The ray evaluates the textures that it meets, and they may ask the same question.
    constexpr int MAX_NESTING = 3;
    static int nesting = 0;

    const double distance = length(to - from);
    // Points that coincide see each other, and leaving here also keeps the division below away
    // from a distance of 0. With three rays already under way the answer is simply yes, which ends
    // the recursion.
    if (distance < SAME_POINT || nesting == MAX_NESTING) return true;
    // Every way out from here must pass the decrement. A return in between would leave the count
    // raised, and after three of those each question would be answered with yes.
    ++nesting;
    const bool visible = light_arrives({from, (to - from) / distance}, CLEAR_OF_SURFACE, distance);
    --nesting;
    return visible;
}

// The operators, for each pair of kinds that their operands may have.

Value apply_operator(Token kind, double a, double b) {
    switch (kind) {
        case TOK_PLUS: return a + b;
        case TOK_MINUS: return a - b;
        case TOK_TIMES: return a * b;
        case TOK_DIVIDE: return a / b;
        case TOK_POWER: return std::pow(a, b);
        case TOK_FMOD: return std::fmod(a, b);
        case TOK_LT: return truth(a < b);
        case TOK_LE: return truth(a <= b);
        case TOK_GT: return truth(a > b);
        case TOK_GE: return truth(a >= b);
        case TOK_EQ: return truth(a == b);
        default: return Failure{};
    }
}

Value apply_operator(Token kind, const Vector& a, const Vector& b) {
    switch (kind) {
        case TOK_PLUS: return a + b;
        case TOK_MINUS: return a - b;
        // Both signs mean the cross product for two vectors: <1, 0, 0> with <0, 1, 0> gives <0, 0,
        // 1>.
        case TOK_TIMES:
        case TOK_DIVIDE: return cross(a, b);
        case TOK_DOT: return dot(a, b);
        // The second vector holds angles in degrees, and they are converted before the transform
        // is made.
        case TOK_ROTATE: return transform_point(a, make_rotate_transform(b * RADIANS_PER_DEGREE));
        case TOK_VISIBLE: return truth(eval_visible(a, b));
        default: return Failure{};
    }
}

Value apply_operator(Token kind, const Vector& a, double b) {
    if (kind == TOK_TIMES) return a * b;
    // Other kinds leave before the divisor is looked at, so that the warning below speaks of
    // divisions only.
    if (kind != TOK_DIVIDE) return Failure{};
    if (b != 0) return a * (1 / b);
    warn(stdout, "Division by 0 in eval_div\n");
    return Failure{};
}

Value apply_operator(Token kind, double a, const Vector& b) { return kind == TOK_TIMES ? Value{a * b} : Failure{}; }
// Taken when either operand is a Failure, since the overloads with concrete types win for numbers
// and vectors. This is how a failure passes up through an operator, and std::visit needs it in
// order to compile for all nine pairs.
Value apply_operator(Token /*kind*/, const auto& /*a*/, const auto& /*b*/) { return Failure{}; }

Value eval_operator(const EvalContext* context, const ExprNode& node) {
    // Both sides are evaluated, even when the first has failed, and both children must exist.
    // Kinds that can do without a right child are handled elsewhere by eval_node.
    const Value left = eval_node(context, *node.left);
    const Value right = eval_node(context, *node.right);
    return std::visit([&](const auto& a, const auto& b) { return apply_operator(node.kind, a, b); }, left, right);
}

Value eval_logic(const EvalContext* context, const ExprNode& node) {
    const auto left = eval_scalar(context, *node.left);
    if (!left) return Failure{};
    // This comes before the right child is touched, since `not` makes no use of one.
    if (node.kind == TOK_NOT) return truth(*left == 0);
    // A nonzero left side settles `or`, and a zero settles `and`; the right side is then not
    // evaluated. Otherwise the right value is passed on as it is: `2 or 7` gives 1, but `0 or 7`
    // gives 7.
    const bool decided = (*left != 0) == (node.kind == TOK_OR);
    return decided ? truth(*left != 0) : eval_node(context, *node.right);
}

Value eval_conditional(const EvalContext* context, const ExprNode& node) {
    const auto condition = eval_scalar(context, *node.operand);
    if (!condition) return Failure{};
    // Only the chosen branch is evaluated, so a failure in the other does no harm, and the two may
    // be of different kinds.
    return eval_node(context, *condition != 0 ? *node.left : *node.right);
}

// Returns the Failure itself, so that a caller can report and give up in one statement.
Value complain(const char* message, const ExprNode& culprit, const char* ending) {
    warn(stdout, "%s", message);
    print_expression(culprit);
    warn(stdout, "%s", ending);
    return Failure{};
}

Value eval_color_map(const EvalContext* context, const ExprNode& map, const ExprNode& subscript) {
    const auto key = eval_scalar(context, subscript);
    if (!key) return complain("Bad subscript in color map: ", subscript, "");
    if (const auto found = lookup_color_map(map.entries, *key)) return found->color;
    // A key outside all the entries takes the default colour, or black where the map has none.
    if (!map.left) return Vector{};
    if (const auto color = eval_vector(context, *map.left)) return *color;
    return complain("Bad default color: ", *map.left, "\n");
}

Value eval_subscript(const EvalContext* context, const ExprNode& node) {
    // This has to be tested first: a colour map is no value by itself, and eval_node would stop
    // the program on it.
    if (node.left->kind == TOK_COLOR_MAP) return eval_color_map(context, *node.left, *node.right);
    const auto vector = eval_vector(context, *node.left);
    const auto subscript = eval_scalar(context, *node.right);
    if (!vector || !subscript) return complain("Invalid subscript expression: ", node, "\n");
    const auto axis = truncate_within(*subscript, 0, 2);
    // An index beyond the three axes is fatal, while operands of the wrong kind above bring a
    // warning and a Failure.
    if (!axis) fatal(stdout, "Subscript out of bounds in eval\n");
    return (*vector)[*axis];
}

Value eval_noise(const EvalContext* context, const ExprNode& node) {
    const auto point = eval_vector(context, *node.left);
    if (!point) return Failure{};
    // Without a second argument the count is 1.
    const auto count = node.right ? eval_scalar(context, *node.right) : 1.0;
    if (!count) return Failure{};
    const int octaves = octave_count(*count);
    return node.kind == TOK_NOISE ? Value{noise_octaves(*point, octaves)} : Value{noise_vector(*point, octaves)};
}

Value eval_brownian(const EvalContext* context, const ExprNode& node) {
    constexpr double DEFAULT_REACH = 0.1;
    const auto point = eval_vector(context, *node.left);
    if (!point) return Failure{};
    const Value reach = node.right ? eval_node(context, *node.right) : DEFAULT_REACH;
    // A single number reaches equally far along the three axes; a vector gives each axis its own
    // reach.
    if (const auto* same = std::get_if<double>(&reach)) return add_random_offset(*point, splat(*same));
    if (const auto* by_axis = std::get_if<Vector>(&reach)) return add_random_offset(*point, *by_axis);
    return Failure{};
}

Value eval_image_map(const EvalContext* context, const ExprNode& node, Projection project) {
    // This must come before the fatal check: without a context a point such as P cannot be
    // evaluated, and reading a scene would end there.
    if (context == nullptr) return Failure{};
    const ExprNode& image = *node.operand;
    const bool is_image = image.kind == TOK_IMAGE;
    const auto point = is_image ? eval_vector(context, *node.left) : std::nullopt;
    // An empty point means either that the first argument is no image or that the second gave no
    // vector. The message prints the kind of whichever is to blame.
    if (!point) fatal(stderr, "Left node is %d, not an image node\n", is_image ? node.left->kind : image.kind);
    // Any third argument asks for tiling; it is not even evaluated.
    return lookup_image_color(*image.picture, project(*point), node.right != nullptr);
}

template <typename Kind>
std::optional<Kind> value_as(const Value& value) {
    if (const Kind* wanted = std::get_if<Kind>(&value)) return *wanted;
    return std::nullopt;
}

}  // namespace

Value eval_node(const EvalContext* context, const ExprNode& node) {
    switch (node.kind) {
        case TOK_VALUE: return node.number;
        case TOK_VECTOR_CONST: return node.constant;
        case TOK_VECTOR: return eval_vector_literal(context, node);
        case TOK_AND:
        case TOK_OR:
        case TOK_NOT: return eval_logic(context, node);
        case TOK_CONDITIONAL: return eval_conditional(context, node);
        case TOK_SUBSCRIPT: return eval_subscript(context, node);
        case TOK_NOISE:
        case TOK_DNOISE: return eval_noise(context, node);
        case TOK_BROWNIAN: return eval_brownian(context, node);
        case TOK_COLOR_WHEEL: return eval_color_wheel(context, node);
        case TOK_PLANAR_IMAGEMAP: return eval_image_map(context, node, map_planar);
        case TOK_SPHERICAL_IMAGEMAP: return eval_image_map(context, node, map_spherical);
        case TOK_CYLINDRICAL_IMAGEMAP: return eval_image_map(context, node, map_cylindrical);
        // Images and colour maps have a meaning only beneath the nodes that use them, and those
        // read them directly.
        case TOK_IMAGE:
        case TOK_COLOR_MAP:
        case TOK_TERM:
            fatal(stderr, "Unknown expression type: %d in eval at line %ld\n", node.kind, source_position.current_line);
        default: break;
    }
    // The operand is tested first, so a node that has one counts as a function whatever its other
    // children. Kinds with an operand and a different meaning must therefore have a case above.
    if (node.operand) return eval_function(context, node);
    if (node.left) return eval_operator(context, node);
    return eval_variable(context, node.kind);
}

std::optional<double> eval_scalar(const EvalContext* context, const ExprNode& node) {
    return value_as<double>(eval_node(context, node));
}

std::optional<Vector> eval_vector(const EvalContext* context, const ExprNode& node) {
    return value_as<Vector>(eval_node(context, node));
}

}  // namespace vistrel
