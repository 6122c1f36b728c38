// The surface on which a sum of fields reaches a threshold. Each field is s (1 - d^2/r^2)^2 within r of a
// line segment, which for a sphere is a single point.
#include <limits>

#include "objects/axial.h"
#include "objects/box_span.h"
#include "objects/quartic.h"
#include "scan/polygonizer.h"

namespace vistrel {
namespace {

// Taken off the threshold, so that points computed on the surface count as inside.
constexpr double INSIDE_SLACK = 1e-6;

// Stands in for a threshold of 0, which a fading field touches without crossing.
constexpr double FAINT_THRESHOLD = 1e-9;

// Spans overlap by this fraction of their length, so that no root is lost between two.
constexpr double SPAN_OVERLAP = 1e-9;

struct BlobElement {
    Vector start;
    Axis axis;  // all zero for a sphere
    double radius_squared;
    double strength;
};

// A stretch of a ray on which the way from one element to the ray is `offset + t * rate`.
struct Influence {
    Span span;
    Vector offset, rate;
    const BlobElement* element;
};

struct BlobData {
    double threshold;
    RootSolver solver;
    BoundingBox box;
    std::vector<BlobElement> elements;
    mutable std::vector<Influence> influences;  // of the ray in hand; has room for all that there can be
};

double surface_level(const BlobData& blob) { return blob.threshold == 0 ? FAINT_THRESHOLD : blob.threshold; }

// From the nearest point of the element's segment.
Vector offset_from(const BlobElement& element, const Vector& point) {
    const Vector offset = point - element.start;
    return offset - std::clamp(dot(offset, element.axis.direction), 0.0, element.axis.length) * element.axis.direction;
}

// Positive within the element's reach.
double closeness(const BlobElement& element, const Vector& offset) {
    return 1 - length_squared(offset) / element.radius_squared;
}

double BlobValue(const Object& object, const Vector& point) {
    double field = 0;
    for (const BlobElement& element : data_of<BlobData>(object).elements) {
        const double depth = closeness(element, offset_from(element, point));
        if (depth > 0) field += element.strength * square(depth);
    }
    return field;
}

Vector BlobNormal(const Object& object, const Vector& point) {
    Vector downhill{};
    for (const BlobElement& element : data_of<BlobData>(object).elements) {
        const Vector offset = offset_from(element, point);
        const double depth = closeness(element, offset);
        if (depth > 0) downhill += element.strength * depth / element.radius_squared * offset;
    }
    return normalized_or(downhill, {0, 0, -1});
}

// Cuts the span down to where the element is within reach, and keeps the influence if any of it is left.
void insert_influence(std::vector<Influence>& influences, Influence influence) {
    auto& [span, offset, rate, element] = influence;
    const double pace_squared = length_squared(rate);
    const double closest = pace_squared > 0 ? -dot(offset, rate) / pace_squared : 0;
    const double depth = element->radius_squared - length_squared(offset + closest * rate);
    if (!(depth > 0)) return;
    const double half_chord = std::sqrt(depth / pace_squared);
    span = {std::max(closest - half_chord, span.near), std::min(closest + half_chord, span.far)};
    if (span.near < span.far) influences.push_back(influence);
}

// A ray passes one end of a cylinder, its body and the other end in turn.
void find_cylinder_influences(std::vector<Influence>& influences, const BlobElement& element, const Ray& ray,
                              const Span& range) {
    const auto& [axis, height] = element.axis;
    const Vector from_start = ray.origin - element.start;
    const double along = dot(from_start, axis);
    const double climb = dot(ray.direction, axis);
    // A ray square to the axis crosses the planes of the ends as far away as can be.
    const double divisor = climb == 0 ? std::numeric_limits<double>::min() : climb;
    std::array<double, 2> crossings{-along / divisor, (height - along) / divisor};
    std::array<Vector, 2> from_ends{from_start, from_start - height * axis};
    if (climb < 0) {
        std::ranges::reverse(crossings);
        std::ranges::reverse(from_ends);
    }
    const double enters = std::clamp(crossings[0], range.near, range.far);
    const double leaves = std::clamp(crossings[1], range.near, range.far);
    insert_influence(influences, {{range.near, enters}, from_ends[0], ray.direction, &element});
    insert_influence(influences, {{enters, leaves}, from_start - along * axis, ray.direction - climb * axis, &element});
    insert_influence(influences, {{leaves, range.far}, from_ends[1], ray.direction, &element});
}

// In the order in which they begin.
std::span<Influence> determine_influences(const BlobData& blob, const Ray& ray, const Span& range) {
    blob.influences.clear();
    for (const BlobElement& element : blob.elements) {
        if (element.axis.length == 0) {
            insert_influence(blob.influences, {range, ray.origin - element.start, ray.direction, &element});
        } else {
            find_cylinder_influences(blob.influences, element, ray, range);
        }
    }
    std::ranges::sort(blob.influences, {}, [](const Influence& influence) { return influence.span.near; });
    return blob.influences;
}

// The field less the threshold, as x goes from 0 to 1 over `step` from `start`. Formed anew for every span, it
// loses no digits to distance or to the elements that went before.
Quartic span_polynomial(const BlobData& blob, std::span<const Influence> active, double start, double step) {
    Quartic quartic{0, 0, 0, 0, -surface_level(blob)};
    for (const auto& [span, offset, rate, element] : active) {
        const Vector from = offset + start * rate;
        const Vector by = step * rate;
        const double shrink = -1 / element->radius_squared;
        add_square(quartic, element->strength,
                   {shrink * dot(by, by), shrink * 2 * dot(from, by), closeness(*element, from)});
    }
    return quartic;
}

// From 0 to 1 a polynomial stays between the least and the greatest of its Bezier control values.
bool may_have_root(const Quartic& quartic) {
    const auto [a, b, c, d, e] = quartic;
    const auto [least, greatest] =
        std::minmax({e, e + d / 4, e + d / 2 + c / 6, e + 0.75 * d + c / 2 + b / 4, e + d + c + b + a});
    return least <= 0 && greatest >= 0;
}

bool intersect_span(const Object& object, const Ray& ray, std::span<const Influence> active, const Span& span,
                    HitList& hits) {
    const auto& blob = data_of<BlobData>(object);
    const double overlap = SPAN_OVERLAP * (span.far - span.near);
    const double start = span.near - overlap;
    const double step = span.far + overlap - start;
    const Quartic quartic = span_polynomial(blob, active, start, step);
    if (!may_have_root(quartic)) return false;

    const Roots roots = solve_quartic(blob.solver, quartic, 0, 1);
    for (const double x : roots) {
        const double t = start + x * step;
        add_intersection(hits, object, t, ray.at(t), BlobNormal(object, ray.at(t)));
    }
    return !roots.empty();
}

bool BlobIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto& blob = data_of<BlobData>(object);
    const auto range = intersect_box_slabs(ray, blob.box.corner, blob.box.far_corner(), {tmin, tmax}, 0);
    if (!range || range->near >= range->far) return false;

    // The influences before `first` are over, and those from `next` on have not begun.
    const std::span<Influence> influences = determine_influences(blob, ray, *range);
    auto first = influences.begin();
    auto next = first;
    Span span{};
    bool found = false;
    while (first != influences.end()) {
        span.near = first == next ? next->span.near : span.far;
        while (next != influences.end() && next->span.near <= span.near) ++next;
        const std::span active(first, next);
        span.far = next == influences.end() ? first->span.far : next->span.near;
        for (const Influence& influence : active) span.far = std::min(span.far, influence.span.far);

        if (intersect_span(object, ray, active, span, hits)) found = true;
        first = std::partition(first, next, [&](const Influence& influence) { return influence.span.far <= span.far; });
    }
    return found;
}

bool BlobInside(const Object& object, const Vector& point) {
    return BlobValue(object, point) > data_of<BlobData>(object).threshold - INSIDE_SLACK;
}

BoundingBox BlobSolidBox(const Object& object) {
    const auto& blob = data_of<BlobData>(object);
    return blob.threshold < INSIDE_SLACK ? UNBOUNDED : blob.box;
}

void BlobRender(const Object& object, const ClipTree* clip, bool invert) {
    const auto& blob = data_of<BlobData>(object);
    const BoundingBox box = intersect_bounds(blob.box, bounds_in_own_space(object));
    polygonize_grid(object, {box, surface_level(blob), BlobValue, BlobNormal}, clip, invert);
}

constexpr ObjectOps BLOB_OPS{BlobRender, BlobIntersect, BlobInside, BlobSolidBox};

BlobElement element_of(const BlobComponent& component) {
    if (component.radius < 0) warn(stderr, "Degenerate blob element\n");
    const auto axis = component.kind == BLOB_SPHERE ? Axis{} : axis_along(component.p2 - component.p1);
    if (!axis) fatal(stderr, "Degenerate cylindrical blob\n");
    return {component.p1, *axis, square(component.radius), component.strength};
}

BoundingBox box_of_element(const BlobElement& element) {
    const double radius = std::sqrt(element.radius_squared);
    if (element.axis.length == 0) return box_around(element.start, radius);
    return untransform_bounds(box_between(splat(-radius), splat(radius) + Vector{0, 0, element.axis.length}),
                              make_canonical_transform(element.start, element.axis.direction, 1, 1));
}

BlobData make_blob_data(double threshold, std::span<const BlobComponent> components) {
    BlobData blob{threshold, SOLVER_VIETA, {}, {}, {}};
    size_t most_influences = 0;
    for (const BlobComponent& component : components) {
        const BlobElement element = element_of(component);
        const BoundingBox box = box_of_element(element);
        blob.box = blob.elements.empty() ? box : union_bounds(blob.box, box);
        blob.elements.push_back(element);
        most_influences += component.kind == BLOB_SPHERE ? 1 : 3;
    }
    blob.influences.reserve(most_influences);
    return blob;
}

}  // namespace

void make_blob(Object& object, double threshold, std::span<const BlobComponent> components) {
    constexpr char OUT_OF_MEMORY[] = "Failed to allocate blob data\n";
    if (components.empty()) fatal(stdout, "Need at least one component in a blob\n");
    BlobData blob =
        allocating([&] { return make_blob_data(threshold, components); }, [&] { fatal(stdout, "%s", OUT_OF_MEMORY); });
    object.box = blob.box;
    set_shape(object, OBJ_BLOB, BLOB_OPS, std::move(blob), OUT_OF_MEMORY);
    object.u_steps = 20;
    object.v_steps = 20;
}

void set_blob_solver(Object& object, RootSolver solver) { mutable_data_of<BlobData>(object).solver = solver; }

}  // namespace vistrel
