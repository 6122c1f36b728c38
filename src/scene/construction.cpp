/*
 * Carries out the small building steps of a scene under construction and reports a failure of any
 * as an error. A point list is begun with a count, filled by `add` and emptied by `finish`. Open
 * objects form a stack whose back is the innermost. The list helpers take a list by value and
 * return it grown, so the caller has to keep the result.
 */
#include "scene/construction.h"

#include <utility>

#include "expr/eval.h"

namespace vistrel {

void PointList::begin_polygon(int count) {
    if (count < 3) report_parse_error("polygons must have at least 3 sides\n");
    begin(count, "Failed to allocate polygon data\n");
}

void PointList::begin_sweep(int count) {
    // The count is of points, not sides: two points make the one side required.
    if (count < 2) report_parse_error("sweeps must have at least 1 side\n");
    begin(count, "Failed to allocate sweep data\n");
}

void PointList::begin_lathe(int count) { begin(count, "Failed to allocate lathe data\n"); }

// The count is tested before the cast, which would turn -1 into a huge size. `points_` is not
// cleared here: `finish` has left it empty.
void PointList::begin(int count, const char* no_room) {
    const auto refuse = [=] { report_parse_error("%s", no_room); };
    if (count < 1) refuse();
    count_ = static_cast<size_t>(count);
    allocating([&] { points_.reserve(count_); }, refuse);
}

void PointList::add(const Vector& point) {
    // With a count of 4 the fifth point is refused at once; a missing fourth shows only in
    // `finish`.
    if (points_.size() == count_) report_parse_error("Too many points for the polygon\n");
    points_.push_back(point);
}

std::vector<Vector> PointList::finish() {
    if (points_.size() < count_) report_parse_error("Too few points: the list has %zu of %zu", points_.size(), count_);
    // The exchange leaves an empty list behind, ready for the next `begin`.
    return std::exchange(points_, {});
}

void Construction::push_object(ObjectPtr object) {
    allocating([&] { objects.push_back(std::move(object)); },
               [] { fatal(stdout, "Failed to allocate a node on the object stack\n"); });
}

ObjectPtr Construction::pop_object() {
    // The stack must not be empty. The object is moved out first, because `pop_back` destroys what
    // the slot still holds.
    ObjectPtr finished = std::move(objects.back());
    objects.pop_back();
    return finished;
}

TexturePtr Construction::finish_texture() {
    // A default texture takes its place, so that nothing of this one leaks into the next.
    return share(std::exchange(texture, {}), [] { report_parse_error("Failed to allocate a texture\n"); });
}

Vector evaluate_point(const ExprNode& expression) {
    const auto point = eval_vector(nullptr, expression);
    if (!point) report_parse_error("Bad point expression\n");
    return *point;
}

double evaluate_number(const ExprNode& expression) {
    const auto number = eval_scalar(nullptr, expression);
    if (!number) report_parse_error("Bad fexper expression\n");
    return *number;
}

int truncate_number(double number) {
    const auto whole = truncate_within(number, MIN_SHORT, MAX_SHORT);
    if (!whole) report_bad_number(number, SHORT_RANGE);
    return *whole;
}

Transform shear(const std::array<double, 6>& factors) {
    const auto transform = make_shear_transform(factors);
    if (!transform) report_parse_error("Degenerate shear: it has no inverse");
    return *transform;
}

void set_spec_transmission(SurfaceSpec& spec, SurfaceSpec::Component transmission, Expr ior) {
    spec.transmission = std::move(transmission);
    spec.ior = std::move(ior);
}

void set_spec_microfacet(SurfaceSpec& spec, const Microfacet& distribution, Expr angle) {
    // Only the address is kept, so the distribution must outlive the spec and its copies.
    spec.microfacet = &distribution;
    spec.microfacet_angle = std::move(angle);
}

void set_spec_color_map(SurfaceSpec& spec, ColorMap entries, Expr default_color) {
    spec.color_map = std::move(entries);
    // A null default leaves the colour that the spec already has.
    if (default_color) spec.color = std::move(default_color);
}

std::vector<Vector> add_bezier_point(std::vector<Vector> points, const Vector& point) {
    allocating([&] { points.push_back(point); }, [] { fatal(stderr, "Failed to allocate Bezier point list\n"); });
    return points;
}

std::vector<BlobComponent> add_blob_component(std::vector<BlobComponent> components, const BlobComponent& component) {
    allocating([&] { components.push_back(component); },
               [] { report_parse_error("Failed to allocate a blob component\n"); });
    return components;
}

ColorMap link_color_map_entry(const ColorMapEntry& entry, ColorMap rest) {
    // Entries of a list read from the right arrive last first: C, B, A. Putting each at the front
    // restores A, B, C.
    allocating([&] { rest.insert(rest.begin(), entry); },
               [] { fatal(stderr, "Failed to allocate a color map entry\n"); });
    return rest;
}

ExprList link_argument(Expr argument, ExprList rest) {
    allocating([&] { rest.insert(rest.begin(), std::move(argument)); },
               [] { fatal(stdout, "Failed to allocate list node\n"); });
    return rest;
}

}  // namespace vistrel
