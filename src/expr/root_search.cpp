#include "expr/root_search.h"

#include "expr/implicit.h"

namespace vistrel {
namespace {

// Two crossings closer together than this may pass for none.
constexpr double MIN_SPLIT_WIDTH = 0.001;

// In distance, not in value: the value's scale is arbitrary.
constexpr double ROOT_PRECISION = 1e-9;

// The value changes sign at a pole or a jump too, but does not come this close to zero there.
constexpr double MAX_RESIDUE = 1e-5;

// Intervals never settle an expression like x*y - y*x, so a ray has only so many splits: fewer as each costs more.
int split_allowance(const ExprNode& expression) {
    constexpr int NODE_VISITS = 2000000;
    constexpr int MIN_SPLITS = 100;
    constexpr int MAX_SPLITS = 4000;
    return std::clamp(NODE_VISITS / expression.size, MIN_SPLITS, MAX_SPLITS);
}

struct Sample {
    double t, value;
};

// Zero counts as positive, so that a root on the border of two ranges belongs to just one.
bool changes_sign(const Sample& a, const Sample& b) {
    return (a.value < 0 && b.value >= 0) || (a.value >= 0 && b.value < 0);
}

// Whether, between two samples on one side of zero, the value could get there and back.
bool may_dip_to_zero(const Sample& a, const Sample& b, const Enclosure& f) {
    if (!f.value.straddles_zero()) return false;
    if (!f.slope.is_bounded()) return true;
    const Interval slope = a.value < 0 ? -f.slope : f.slope;
    return slope.straddles_zero() && std::abs(a.value) / -slope.low + std::abs(b.value) / slope.high < b.t - a.t;
}

struct RootSearch {
    const Object& object;
    const Ray& ray;
    const ExprNode& expression;
    HitList& hits;
    double start;
    int splits_left = split_allowance(expression);

    Sample sample(double t) const { return {t, evaluate(expression, ray.at(t))}; }

    // Nothing comes before the first range, so a zero at its start is a crossing, whichever way the value goes on.
    bool is_crossing(const Sample& a, const Sample& b) const {
        return changes_sign(a, b) || (a.t == start && a.value == 0 && b.value > 0);
    }

    Sample Regula_Falsa(Sample a, Sample b) const;
    void search(const Sample& a, const Sample& b, const Enclosure& f);
    void search(const Sample& a, const Sample& b);
};

// An end that stays twice running has its value halved, so that both close in. Halving the range itself takes over
// on a curve too steep for that.
Sample RootSearch::Regula_Falsa(Sample a, Sample b) const {
    constexpr int SECANT_ROUNDS = 20;
    constexpr int MAX_ROUNDS = 100;
    Sample latest = a;
    for (int round = 0; round < MAX_ROUNDS && latest.value != 0 && b.t - a.t > 2 * ROOT_PRECISION; ++round) {
        const double fraction = round < SECANT_ROUNDS ? a.value / (a.value - b.value) : 0.5;
        const double width = b.t - a.t;
        const Sample next = sample(a.t + std::clamp(fraction * width, ROOT_PRECISION, width - ROOT_PRECISION));
        if (std::isnan(next.value)) return next;
        const bool moves_b = changes_sign(a, next);
        (moves_b ? b : a) = next;
        if (round > 0 && !changes_sign(latest, next)) (moves_b ? a : b).value /= 2;
        latest = next;
    }
    return latest;
}

void RootSearch::search(const Sample& a, const Sample& b) {
    if (hits.full()) return;
    if (const auto f = evaluate_expression(expression, ray, {a.t, b.t})) search(a, b, *f);
}

// A range that cannot be split any further still gives up a root when its ends differ in sign.
void RootSearch::search(const Sample& a, const Sample& b, const Enclosure& f) {
    const bool crosses = is_crossing(a, b);
    if (!crosses && !may_dip_to_zero(a, b, f)) return;

    const bool continuous = f.slope.is_bounded();
    const bool monotone = continuous && !f.slope.straddles_zero();
    const double middle = (a.t + b.t) / 2;
    if (!monotone && b.t - a.t >= MIN_SPLIT_WIDTH && a.t < middle && middle < b.t && splits_left > 0) {
        --splits_left;
        const Sample halfway = sample(middle);
        const bool runs_along_surface = a.value == 0 && halfway.value == 0 && b.value == 0;
        if (runs_along_surface) return;
        search(a, halfway);
        search(halfway, b);
    } else if (crosses) {
        const Sample root = Regula_Falsa(a, b);
        const bool reaches_zero = continuous || std::abs(root.value) < MAX_RESIDUE;
        if (!reaches_zero) return;
        const Vector point = ray.at(root.t);
        add_intersection(hits, object, root.t, point, compute_function_normal(expression, point));
    }
}

}  // namespace

bool solve_function_interval(const Object& object, const Ray& ray, const ExprNode& expression, Interval range,
                             HitList& hits) {
    if (!(range.low < range.high)) return false;
    const auto f = evaluate_expression(expression, ray, range);
    if (!f || !f->value.contains(0)) return false;

    const size_t former_count = hits.count;
    RootSearch roots{object, ray, expression, hits, range.low};
    const Sample first = roots.sample(range.low);
    roots.search(first, roots.sample(range.high), *f);
    return hits.count > former_count;
}

}  // namespace vistrel
