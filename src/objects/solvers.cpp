// The closed forms. Every test in them is relative, so that the scale of a polynomial does not matter.
#include "objects/solvers.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/numbers.h"

namespace vistrel {
namespace {

// A leading coefficient this far below the largest counts as zero.
constexpr double COEFF_EPSILON = 1e-20;

// A quartic whose first or last coefficient is this far below the largest is beyond the closed forms.
constexpr double MAX_COEFF_RATIO = 1e11;

// How nearly two factors must multiply back to their quartic.
constexpr double FACTOR_TOLERANCE = 1e-11;

double largest_magnitude(std::span<const double> coeffs) {
    double largest = 0;
    for (const double coeff : coeffs) largest = std::max(largest, std::abs(coeff));
    return largest;
}

// Of a x^2 + b x + c, the one with the positive square root first. Neither is a difference of near equals.
std::optional<std::array<double, 2>> quadratic_roots(double a, double b, double c) {
    const double discriminant = b * b - 4 * a * c;
    if (!(discriminant >= 0)) return std::nullopt;
    if (discriminant == 0) return std::array{-0.5 * b / a, -0.5 * b / a};
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    return q > 0 ? std::array{q / a, c / q} : std::array{c / q, q / a};
}

// One root of x^3 + a x^2 + b x + c. Of three, the outermost on the side of their mean.
double outer_cubic_root(double a, double b, double c) {
    const double q = (a * a - 3 * b) / 9;
    const double r = (2 * a * a * a - 9 * a * b + 27 * c) / 54;
    const double mean = -a / 3;
    const double excess = r * r - q * q * q;
    if (excess > 0) {
        const double u = -std::copysign(std::cbrt(std::sqrt(excess) + std::abs(r)), r);
        return mean + u + q / u;
    }
    if (q <= 0) return mean;
    const double radius = std::copysign(std::sqrt(q), mean);
    return mean + 2 * radius * std::cos(std::acos(std::clamp(-r / (q * radius), -1.0, 1.0)) / 3);
}

// Of x^3 + a x^2 + b x + c: the only root, or the lowest, the highest and the middle one. The closed form
// gets only large roots right, so the small ones come from the product of all three.
Roots cubic_roots(double a, double b, double c) {
    const double outer = outer_cubic_root(a, b, c);
    Roots roots;
    if (!std::isfinite(outer)) return roots;
    if (4 * outer * outer < b) {  // outweighed by a complex pair
        roots.add(-c / (b + outer * (a + outer)));
    } else if (const auto others = quadratic_roots(1, -(c / outer + b) / outer, -c / outer)) {
        const auto [upper, lower] = *others;
        roots.add(std::min(outer, lower));
        roots.add(std::max(outer, upper));
        roots.add(std::max(lower, std::min(outer, upper)));
    } else {
        roots.add(outer);
    }
    return roots;
}

// x^4 + a x^3 + b x^2 + c x + d
struct MonicQuartic {
    double a, b, c, d;
};

// x^2 + b x + c
struct Factor {
    double b, c;
};

struct Linear {
    double slope, offset;
};

// The line whose square has these terms, worked out from the end that has more digits left.
Linear square_root(double slope_squared, double slope_times_offset, double offset_squared) {
    if (square(slope_squared) > offset_squared) {
        const double slope = std::sqrt(slope_squared);
        return {slope, slope_times_offset / slope};
    }
    const double offset = std::sqrt(offset_squared);
    return {slope_times_offset / offset, offset};
}

// A coefficient that is small beside its neighbours is held only to their accuracy.
bool multiply_to(const Factor& f, const Factor& g, const MonicQuartic& quartic) {
    const auto [a, b, c, d] = quartic;
    const auto is_small = [](double error, double size_squared) {
        return square(error) <= square(FACTOR_TOLERANCE) * size_squared;
    };
    return is_small(f.c * g.c - d, d * d) && is_small(f.b * g.c + g.b * f.c - c, c * c + std::abs(b * d)) &&
           is_small(f.b * g.b + f.c + g.c - b, b * b + std::abs(a * c) + std::abs(d));
}

enum class Order { Ascending, Descending };

void add_factor_roots(Roots& roots, const Factor& factor, Order order) {
    const auto pair = quadratic_roots(1, factor.b, factor.c);
    if (!pair) return;
    const auto [upper, lower] = *pair;
    roots.add(order == Order::Ascending ? lower : upper);
    roots.add(order == Order::Ascending ? upper : lower);
}

// Each root of a method's resolvent cubic splits the quartic into two factors, though some only into complex
// ones and some with few digits. The first sound split gives the roots; nothing when there is none.
template <typename Split>
std::optional<Roots> factorise(const MonicQuartic& quartic, const Roots& resolvent, Order first_order,
                               const Split& split) {
    for (const double y : resolvent) {
        const auto [first, second] = split(y);
        if (!multiply_to(first, second, quartic)) continue;
        Roots roots;
        add_factor_roots(roots, first, first_order);
        add_factor_roots(roots, second, Order::Descending);
        return roots;
    }
    return std::nullopt;
}

// Writes the quartic as (x^2 + h x + k)^2 - (p x + q)^2.
std::optional<Roots> ferrari_roots(const MonicQuartic& quartic) {
    const double h = quartic.a / 2;
    const auto [a, b, c, d] = quartic;
    const Roots resolvent = cubic_roots(-b, a * c - 4 * d, (4 * b - a * a) * d - c * c);
    return factorise(quartic, resolvent, Order::Descending, [&](double y) {
        const double k = y / 2;
        const auto [p, q] = square_root(h * h - quartic.b + y, (h * y - quartic.c) / 2, k * k - quartic.d);
        return std::array<Factor, 2>{{{h + p, k + q}, {h - p, k - q}}};
    });
}

// With u = x + s the quartic is u^4 + p u^2 + q u + r, which is written as (u^2 + y)^2 - (z u - w)^2.
std::optional<Roots> vieta_roots(const MonicQuartic& quartic) {
    const auto [a, b, c, d] = quartic;
    const double s = a / 4;
    const double p = b - 6 * s * s;
    const double q = c + s * (8 * s * s - 2 * b);
    const double r = d + s * (s * (b - 3 * s * s) - c);
    const Roots resolvent = cubic_roots(-p / 2, -r, r * p / 2 - q * q / 8);
    const auto in_x = [&](const Factor& in_u) { return Factor{2 * s + in_u.b, s * (s + in_u.b) + in_u.c}; };
    return factorise(quartic, resolvent, Order::Ascending, [&](double y) {
        const auto [z, w] = square_root(2 * y - p, q / 2, y * y - r);
        return std::array{in_x({z, y - w}), in_x({-z, y + w})};
    });
}

bool is_poorly_scaled(const std::array<double, 5>& coeffs) {
    return std::min(std::abs(coeffs.front()), std::abs(coeffs.back())) * MAX_COEFF_RATIO <= largest_magnitude(coeffs);
}

std::optional<Roots> closed_form_roots(RootSolver solver, const std::array<double, 5>& coeffs) {
    if (solver == SOLVER_STURM || is_poorly_scaled(coeffs)) return std::nullopt;
    const auto [lead, a, b, c, d] = coeffs;
    const MonicQuartic quartic{a / lead, b / lead, c / lead, d / lead};
    return solver == SOLVER_VIETA ? vieta_roots(quartic) : ferrari_roots(quartic);
}

}  // namespace

Roots solve_quadratic(const std::array<double, 3>& coeffs, double low, double high) {
    const auto [a, b, c] = coeffs;
    Roots roots;
    const auto keep = [&](double root) {
        if (low <= root && root <= high) roots.add(root);
    };
    if (a == 0) {
        if (b != 0) keep(-c / b);
    } else if (const auto pair = quadratic_roots(a, b, c)) {
        const auto [first, second] = *pair;
        keep(first);
        if (second != first) keep(second);
    }
    return roots;
}

Roots solve_cubic(const std::array<double, 4>& coeffs, double low, double high) {
    const auto [lead, a, b, c] = coeffs;
    if (std::abs(lead) <= COEFF_EPSILON * largest_magnitude(coeffs)) return solve_quadratic({a, b, c}, low, high);
    return cubic_roots(a / lead, b / lead, c / lead);
}

Roots solve_quartic_ferrari(const std::array<double, 5>& coeffs, double low, double high) {
    return solve_quartic(SOLVER_FERRARI, coeffs, low, high);
}

Roots solve_quartic_vieta(const std::array<double, 5>& coeffs, double low, double high) {
    return solve_quartic(SOLVER_VIETA, coeffs, low, high);
}

Roots solve_quartic(RootSolver solver, const std::array<double, 5>& coeffs, double low, double high) {
    const std::optional<Roots> closed_form = closed_form_roots(solver, coeffs);
    Roots roots;
    for (const double root : closed_form ? *closed_form : solve_sturm(coeffs, low, high)) {
        if (low < root && root < high) roots.add(root);
    }
    return roots;
}

}  // namespace vistrel
