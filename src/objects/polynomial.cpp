#include "expr/expansion.h"
#include "objects/implicit_render.h"
#include "objects/shapes.h"

namespace vistrel {
namespace {

static_assert(MAX_POLYNOMIAL_ORDER <= MAX_STURM_ORDER);

constexpr double INSIDE_SLACK = 1e-10;
constexpr double PARALLEL_TO_PLANE = 1e-10;

struct PolynomialData {
    std::vector<double> coeffs;
    RootSolver solver = SOLVER_VIETA;
};

// The coefficients are laid out for Horner's rule. In the variables from `Axis` on, a polynomial is the first of them
// times one of a lower order, plus one in the others alone. These two functions read them in that order from `next`.

// The polynomial in the distance along a ray, highest power first.
template <size_t Order, int Axis = 0>
std::array<double, Order + 1> read_along_ray(const double*& next, const Ray& ray) {
    if constexpr (Order == 0 || Axis == 3) {
        std::array<double, Order + 1> constant{};
        constant.back() = *next++;
        return constant;
    } else {
        const auto factor = read_along_ray<Order - 1, Axis>(next, ray);
        auto sum = read_along_ray<Order, Axis + 1>(next, ray);
        for (size_t i = 0; i < Order; ++i) {
            sum[i] += factor[i] * ray.direction[Axis];
            sum[i + 1] += factor[i] * ray.origin[Axis];
        }
        return sum;
    }
}

struct Sample {
    double value;
    Vector gradient;
};

template <size_t Order, int Axis = 0>
Sample read_at_point(const double*& next, const Vector& point) {
    if constexpr (Order == 0 || Axis == 3) {
        return {*next++, {}};
    } else {
        const Sample factor = read_at_point<Order - 1, Axis>(next, point);
        Sample sum = read_at_point<Order, Axis + 1>(next, point);
        sum.value += factor.value * point[Axis];
        sum.gradient += factor.gradient * point[Axis];
        sum.gradient[Axis] += factor.value;
        return sum;
    }
}

template <size_t Order>
Sample sample_at(const Object& object, const Vector& point) {
    const double* next = data_of<PolynomialData>(object).coeffs.data();
    return read_at_point<Order>(next, point);
}

template <size_t Order>
double PolynomialValue(const Object& object, const Vector& point) {
    return sample_at<Order>(object, point).value;
}

template <size_t Order>
Vector PolynomialNormal(const Object& object, const Vector& point) {
    return sample_at<Order>(object, point).gradient;
}

// The gradient vanishes at a multiple root, but a step back along the ray it has the direction that it tends to.
// It is still short there, and is stretched so that it can be normalised.
template <size_t Order>
Vector hit_normal(const Object& object, const Vector& point, const Vector& direction) {
    constexpr double VANISHING_GRADIENT = 1e-9;
    constexpr double STEP_BACK = 0.001;
    const Vector gradient = PolynomialNormal<Order>(object, point);
    if (length_squared(gradient) > square(VANISHING_GRADIENT)) return gradient;
    return PolynomialNormal<Order>(object, point - STEP_BACK * direction) / VANISHING_GRADIENT;
}

template <size_t Order>
Roots roots_along_ray(const PolynomialData& polynomial, const Ray& ray, double low, double high) {
    const double* next = polynomial.coeffs.data();
    const auto coeffs = read_along_ray<Order>(next, ray);
    if constexpr (Order == 1) {
        Roots roots;
        if (std::abs(coeffs[0]) >= PARALLEL_TO_PLANE) roots.add(-coeffs[1] / coeffs[0]);
        return roots;
    }
    if constexpr (Order == 2) return solve_quadratic(coeffs, low, high);
    if constexpr (Order == 3) {
        if (polynomial.solver != SOLVER_STURM) return solve_cubic(coeffs, low, high);
    }
    if constexpr (Order == 4) return solve_quartic(polynomial.solver, coeffs, low, high);
    return solve_sturm(coeffs, low, high);
}

template <size_t Order>
bool PolynomialIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    // Seen from afar the roots crowd together and rounding swamps them, so they are measured from nearby.
    const double start = std::max(0.0, -dot(ray.origin, ray.direction));
    const Ray near_ray{ray.at(start), ray.direction};
    const Roots roots = roots_along_ray<Order>(data_of<PolynomialData>(object), near_ray, tmin - start, tmax - start);

    bool found = false;
    for (const double root : roots) {
        const double t = start + root;
        if (!(tmin < t && t < tmax)) continue;
        const Vector point = near_ray.at(root);
        add_intersection(hits, object, t, point, hit_normal<Order>(object, point, ray.direction));
        found = true;
    }
    return found;
}

template <size_t Order>
bool PolynomialInside(const Object& object, const Vector& point) {
    return PolynomialValue<Order>(object, point) < INSIDE_SLACK;
}

template <size_t Order>
void PolynomialRender(const Object& object, const ClipTree* clip, bool invert) {
    render_within_bounds(object, "polynomial", PolynomialValue<Order>, PolynomialNormal<Order>, clip, invert);
}

template <size_t... Orders>
constexpr auto make_ops(std::index_sequence<Orders...> /*orders*/) {
    return std::array{
        ObjectOps{PolynomialRender<Orders>, PolynomialIntersect<Orders>, PolynomialInside<Orders>, UnboundedSolid}...};
}

// By order.
constexpr auto POLYNOMIAL_OPS = make_ops(std::make_index_sequence<MAX_POLYNOMIAL_ORDER + 1>());

}  // namespace

void make_polynomial(Object& object, const Expr& expression) {
    auto [order, coeffs] = expand_polynomial(expression);
    set_shape(object, OBJ_POLYNOMIAL, POLYNOMIAL_OPS[static_cast<size_t>(order)], PolynomialData{std::move(coeffs)},
              "Failed to allocate polynomial data\n");
    object.u_steps = 20;
    object.v_steps = 20;
}

void set_polynomial_solver(Object& object, RootSolver solver) {
    mutable_data_of<PolynomialData>(object).solver = solver;
}

}  // namespace vistrel
