/*
 * Makes an object of the surface where an expression of position is zero. A ray is first given a
 * range to search, taken from the object's box if that is limited, else from its bounding object,
 * else from fixed distances, and only that range goes to the root solver. Drawing evaluates the
 * same expression, but over the box alone.
 */
#include "expr/implicit.h"
#include "expr/root_search.h"
#include "objects/box_span.h"
#include "objects/implicit_render.h"
#include "objects/shapes.h"
#include "trace/intersect_object.h"

namespace vistrel {
namespace {

constexpr double INSIDE_SLACK = 0.001;

// Where the search begins and ends when no bounds stop it.
constexpr Span OPEN_RANGE{0.01, 100};

// Keeps a surface that just touches its box from being lost to rounding.
constexpr double BOX_SLACK = 1e-10;

const ExprNode& expression_of(const Object& object) { return *data_of<Expr>(object); }

std::optional<Span> narrow_to_box(const Ray& ray, const BoundingBox& box, Span span) {
    return intersect_box_slabs(ray, box.corner - splat(BOX_SLACK), box.far_corner() + splat(BOX_SLACK), span, 0);
}

// A box that was turned into the own space has grown, so the one in the outer space narrows the range further.
std::optional<Span> range_in_box(const Object& object, const Ray& ray, Span limits) {
    std::optional<Span> span = narrow_to_box(ray, bounds_in_own_space(object), limits);
    if (span && object.transform) {
        // The direction is not normalised again, so a distance means the same along both rays and
        // the span can pass from one to the other.
        const Ray outer{to_outer_space(object, ray.origin), transform_vector(ray.direction, *object.transform)};
        span = narrow_to_box(outer, object.box, *span);
    }
    // An unchanged near end means that the box did not cut the start off, so the search begins at
    // 0.01 or later. A box entered at 0.005 keeps that value.
    if (span && span->near == limits.near) span->near = std::max(limits.near, OPEN_RANGE.near);
    return span;
}

// From where the ray first enters the bounding object to where it last leaves.
std::optional<Span> range_in_bounds(const Object& object, const Object& bounds, const Ray& ray, Span limits) {
    // Distances along the outer ray are `scale` times those along the given one, so limits are
    // multiplied on the way in and hits divided on the way out.
    const auto [outer, scale] = object.transform ? transform_ray(ray, *object.transform) : CarriedRay{ray, 1};
    HitList crossings;
    intersect_shape(bounds, outer, limits.near * scale, limits.far * scale, crossings);
    const bool starts_inside = is_inside(bounds, outer.at(limits.near * scale));
    if (crossings.empty() && !starts_inside) return std::nullopt;

    // The span starts reversed, so that the first crossing sets both ends.
    Span span{INFINITE, -INFINITE};
    for (const Intersection& hit : crossings) {
        span = {std::min(span.near, hit.t / scale), std::max(span.far, hit.t / scale)};
    }
    // Each crossing switches between inside and outside, so an even count leaves the ray as it
    // began. One that starts outside and crosses three times ends inside.
    const bool ends_inside = starts_inside == (crossings.count % 2 == 0);
    if (starts_inside) span.near = std::max(limits.near, OPEN_RANGE.near);
    // Without a last way out the search goes on to 100, or to the last crossing if that is
    // farther, but not past the limit.
    if (ends_inside) span.far = std::min(limits.far, std::max(span.far, OPEN_RANGE.far));
    return span;
}

std::optional<Span> search_range(const Object& object, const Ray& ray, Span limits) {
    if (is_smaller_than(bounds_in_own_space(object), UNBOUNDED.extent.x)) return range_in_box(object, ray, limits);
    if (object.bounds) return range_in_bounds(object, *object.bounds, ray, limits);
    return Span{std::max(limits.near, OPEN_RANGE.near), std::min(limits.far, OPEN_RANGE.far)};
}

bool FunctionIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    if (!is_finite(ray.origin) || !is_finite(ray.direction)) return false;
    const auto range = search_range(object, ray, {tmin, tmax});
    return range && solve_function_interval(object, ray, expression_of(object), {range->near, range->far}, hits);
}

double FunctionValue(const Object& object, const Vector& point) { return evaluate(expression_of(object), point); }

Vector FunctionNormal(const Object& object, const Vector& point) {
    return compute_function_normal(expression_of(object), point);
}

bool FunctionInside(const Object& object, const Vector& point) { return FunctionValue(object, point) < INSIDE_SLACK; }

void FunctionRender(const Object& object, const ClipTree* clip, bool invert) {
    render_within_bounds(object, "function", FunctionValue, FunctionNormal, clip, invert);
}

constexpr ObjectOps FUNCTION_OPS{FunctionRender, FunctionIntersect, FunctionInside, UnboundedSolid};

}  // namespace

void make_function(Object& object, Expr expression) {
    set_shape(object, OBJ_FUNCTION, FUNCTION_OPS, std::move(expression), "Failed to allocate function data\n");
    object.u_steps = 20;
    object.v_steps = 20;
}

}  // namespace vistrel
