/*
 * Multiplies an expression in x, y and z out into the coefficients of a polynomial. Expansion
 * works from the leaves up and makes each subtree a Sum, carrying along whatever it cannot expand.
 * Once the whole sum is known, expand_polynomial drops the negligible terms; only then is the
 * order taken and checked, the array allocated and each term added to the slot that get_term_index
 * gives it. Summands with no place in a polynomial are left out with a warning, while an
 * impossible power or too much work is fatal.
 */
#include "expr/expansion.h"

#include <array>
#include <map>
#include <utility>

#include "core/allocate.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "expr/print.h"

namespace vistrel {
namespace {

// Catches what rounding leaves of terms that should cancel: 0.1 + 0.2 - 0.3 comes to about
// 5.6e-17.
constexpr double MIN_COEFFICIENT = 1e-10;

// High powers may yet cancel, so the order cannot be judged until the end. This bounds the work until then.
constexpr int MAX_EXPANSION_STEPS = 1000000;

// A term, unless it is some other thing that can only be carried along and reported.
struct Summand {
    Term term = {};
    Expr other = nullptr;

    Expr node() const { return other ? other : make_term_node(term); }
};

// At least one summand, in the order written, with like terms merged.
struct Sum {
    std::vector<Summand> summands;
    // From the powers of x, y and z to a place in `summands`. Only terms are entered, so the two
    // sizes are equal exactly when nothing is carried along unexpanded. The places stay valid
    // because summands are not removed or reordered while a Sum is being built.
    std::map<std::array<double, 3>, size_t> index_of_powers;

    bool is_term() const { return summands.size() == 1 && !summands[0].other; }
    bool is_other() const { return summands.size() == 1 && summands[0].other; }

    Expr node() const {
        Expr tree = summands[0].node();
        for (size_t i = 1; i < summands.size(); ++i) tree = make_node(TOK_PLUS, tree, summands[i].node());
        return tree;
    }
};

Summand operator*(const Summand& a, const Summand& b) {
    if (a.other || b.other) return {.other = make_node(TOK_TIMES, a.node(), b.node())};
    // Coefficients multiply and powers add: 2x times 3xy is {2, 1, 0, 0} times {3, 1, 1, 0}, which
    // gives {6, 2, 1, 0}.
    return {{a.term.coefficient * b.term.coefficient, a.term.power_x + b.term.power_x, a.term.power_y + b.term.power_y,
             a.term.power_z + b.term.power_z}};
}

// The exponent is the coefficient alone: x^y is x.
double exponent_of(const Sum& sum) {
    if (sum.is_term() && std::isfinite(sum.summands[0].term.coefficient)) return sum.summands[0].term.coefficient;
    const Expr culprit = sum.node();
    warn(stdout, "Invalid expression as power: ");
    print_expression(*culprit);
    fatal(stdout, "\n");
}

// Use a new object for each expression, because the count of steps runs on through all the sums
// made along the way.
class Expansion {
public:
    // The sign is 1 or -1.
    Sum simplify_expression(const Expr& node, double sign) {
        switch (node->kind) {
            case TOK_VALUE: return single({{sign * node->number, 0, 0, 0}});
            case TOK_X: return single({{sign, 1, 0, 0}});
            case TOK_Y: return single({{sign, 0, 1, 0}});
            case TOK_Z: return single({{sign, 0, 0, 1}});
            case TOK_PLUS: return simplify_sum(*node, sign, sign);
            // The sign travels down to the leaves, so no negation is needed afterwards: 5 - (x -
            // 2) becomes 5, -x and +2, which merge into 7 - x.
            case TOK_MINUS: return simplify_sum(*node, sign, -sign);
            case TOK_TIMES:
            case TOK_DIVIDE: return simplify_product(*node, sign);
            case TOK_POWER: return simplify_power(*node, sign);
            default: return single({.other = node});
        }
    }

private:
    int steps_ = 0;

    void add(Sum& sum, const Summand& summand) {
        const auto& [coefficient, x, y, z] = summand.term;
        steps_ += summand.other ? summand.other->size : 1;
        // The powers must be finite before they serve as a key, since NaN would upset the order of
        // the map.
        if (steps_ > MAX_EXPANSION_STEPS || !is_finite({x, y, z})) {
            fatal(stdout, "Polynomial is too large to expand: it may take %d steps to reach an order of %d or less\n",
                  MAX_EXPANSION_STEPS, MAX_POLYNOMIAL_ORDER);
        }
        if (!summand.other) {
            // For new powers this records the place that push_back is about to fill. Like terms
            // are merged even when they cancel: x - x leaves a summand with coefficient 0, so a
            // Sum does not become empty.
            const auto [like, is_new] = sum.index_of_powers.try_emplace({x, y, z}, sum.summands.size());
            if (!is_new) {
                sum.summands[like->second].term.coefficient += coefficient;
                return;
            }
        }
        sum.summands.push_back(summand);
    }

    // Goes through add, so that the summand is counted and its powers are indexed.
    Sum single(const Summand& summand) {
        Sum sum;
        add(sum, summand);
        return sum;
    }

    Sum unexpanded(Token kind, const Sum& left, const Sum& right) {
        return single({.other = make_node(kind, left.node(), right.node())});
    }

    Sum multiply(const Sum& left, const Sum& right) {
        Sum product;
        for (const Summand& a : left.summands) {
            for (const Summand& b : right.summands) add(product, a * b);
        }
        return product;
    }

    Sum simplify_sum(const ExprNode& node, double left_sign, double right_sign) {
        Sum sum = simplify_expression(node.left, left_sign);
        const Sum right = simplify_expression(node.right, right_sign);
        for (const Summand& summand : right.summands) add(sum, summand);
        return sum;
    }

    Sum simplify_product(const ExprNode& node, double sign) {
        // The sign goes into one factor only; in both it would cancel itself.
        const Sum left = simplify_expression(node.left, sign);
        const Sum right = simplify_expression(node.right, 1);
        // A quotient is kept whole whatever its divisor. A sum that merely contains something
        // unexpanded is still multiplied out, summand by summand.
        if (node.kind == TOK_DIVIDE || left.is_other() || right.is_other()) return unexpanded(node.kind, left, right);
        return multiply(left, right);
    }

    Sum simplify_power(const ExprNode& node, double sign) {
        // The base is taken without the sign, which belongs to the finished power: -(x^2) is not
        // (-x)^2.
        const Sum base = simplify_expression(node.left, 1);
        const Sum right = simplify_expression(node.right, 1);
        const double exponent = exponent_of(right);
        if (base.is_term()) {
            const auto& [coefficient, x, y, z] = base.summands[0].term;
            // A single term can take fractional and negative exponents too: 4x^2 to the power 0.5
            // is 2x.
            return single({{sign * std::pow(coefficient, exponent), x * exponent, y * exponent, z * exponent}});
        }

        const int factors = truncate_clamped(exponent, 0, MAX_EXPANSION_STEPS);
        const bool all_terms = base.index_of_powers.size() == base.summands.size();
        // Something unexpanded on its own allows the exponents 0 and 1. A sum that contains such a
        // part allows one factor at most, and a sum of terms as many as the steps permit.
        if (base.is_other() ? exponent != 0 && exponent != 1 : factors > 1 && !all_terms) {
            fatal(stdout, "Simplification failed\n");
        }
        if (exponent < 0) return unexpanded(TOK_POWER, base, right);
        if (factors == 0) return single({{sign, 0, 0, 0}});

        Sum power = base;
        // Only the first factor takes the sign: -(x + 1)^2 is worked out as (-x - 1)(x + 1), which
        // is -x^2 - 2x - 1.
        for (Summand& summand : power.summands) summand.term.coefficient *= sign;
        for (int i = 1; i < factors; ++i) power = multiply(power, base);
        return power;
    }
};

bool is_negligible(const Summand& summand) {
    return !summand.other && std::abs(summand.term.coefficient) < MIN_COEFFICIENT;
}

// Of x, y and z, without their fractions. Nothing for a summand that has no place in a polynomial.
std::optional<std::array<int, 3>> whole_powers(const Summand& summand) {
    const auto& [coefficient, x, y, z] = summand.term;
    if (summand.other || x < 0 || y < 0 || z < 0) return std::nullopt;
    // A third of the largest int for each power keeps the sum of the three from overflowing in
    // get_term_list_order.
    const auto whole = [](double power) { return truncate_clamped(power, 0, std::numeric_limits<int>::max() / 3); };
    return std::array{whole(x), whole(y), whole(z)};
}

int get_term_list_order(const std::vector<Summand>& summands) {
    int order = 0;
    for (const Summand& summand : summands) {
        if (const auto powers = whole_powers(summand)) {
            const auto [i, j, k] = *powers;
            order = std::max(order, i + j + k);
        }
    }
    return order;
}

void check_order(int order) {
    constexpr int HOPELESS_ORDER = 35;
    if (order >= HOPELESS_ORDER) {
        warn(stdout, "Polynomial is of order %d, this would require more memory\n", order);
        fatal(stdout, "that can be handled at one time.\n");
    }
    if (order > MAX_POLYNOMIAL_ORDER) {
        fatal(stdout, "Polynomial is of order %d, the highest order allowed is %d\n", order, MAX_POLYNOMIAL_ORDER);
    }
}

size_t get_term_index(int order, const std::array<int, 3>& powers) {
    const int beside_x = order - powers[0];
    const int beside_xy = beside_x - powers[1];
    // Slots run from high to low powers of x, then of y, then of z. For order 2, x^2 is 0, xy is
    // 1, xz is 2, x is 3, y^2 is 4, and the constant is 4 + 3 + 2 = 9.
    const int with_more_x = beside_x * (beside_x + 1) * (beside_x + 2) / 6;
    const int with_more_y = beside_xy * (beside_xy + 1) / 2;
    const int index = with_more_x + with_more_y + beside_xy - powers[2];
    return static_cast<size_t>(index);
}

Polynomial build_polynomial_coeffs(const std::vector<Summand>& summands) {
    const int order = get_term_list_order(summands);
    // Must precede the allocation, because the products in get_term_index would overflow for a
    // huge order.
    check_order(order);
    auto coeffs = allocating(
        [&] {
            // The constant term has the last slot, so its index plus 1 is the size: 10 for order
            // 2.
            return std::vector<double>(get_term_index(order, {0, 0, 0}) + 1);
        },
        [] { fatal(stdout, "Failed to allocate polynomial coeffs\n"); });
    for (const Summand& summand : summands) {
        if (const auto powers = whole_powers(summand)) {
            // Adds, because summands that differed only in the fractions of their powers now share
            // a slot.
            coeffs[get_term_index(order, *powers)] += summand.term.coefficient;
        } else {
            warn(stdout, " { Omitting term: ");
            print_expression(*summand.node());
            warn(stdout, "} \n");
        }
    }
    return {order, std::move(coeffs)};
}

}  // namespace

Polynomial expand_polynomial(const Expr& expression) {
    std::vector<Summand> summands = Expansion().simplify_expression(expression, 1).summands;
    // Done before the order is taken, so that a high power that has cancelled does not count
    // towards it.
    std::erase_if(summands, is_negligible);
    return build_polynomial_coeffs(summands);
}

}  // namespace vistrel
