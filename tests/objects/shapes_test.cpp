// What every shape owes the ray tracer, asked of each of them, as made and when moved, under seeded rays.
#include <functional>

#include "objects/bezier_net.h"
#include "objects/profile.h"
#include "objects/shapes.h"
#include "scene/modifiers.h"
#include "support/vectors.h"
#include "trace/intersect_object.h"

namespace vistrel {
namespace {

// Zero on the surface, in the shape's own space.
using Field = std::function<double(const Vector&)>;

double radial(const Vector& p) { return std::hypot(p.x, p.z); }
// Zero within the range and otherwise the distance to its nearer end, so adding it to a field
// makes points past the end of a shape fail: beyond(1.7, 0, 1.5) is 0.2.
double beyond(double value, double low, double high) { return std::max({0.0, value - high, low - value}); }

// Signed: negative inside.
double box_field(const Vector& p, const Vector& low, const Vector& high) {
    // Each part of q is positive where the point is outside along that axis. Outside, the first
    // term is the distance to the box. Inside, it is 0 and the second gives minus the depth, -1 at
    // the centre of a box reaching 1 each way.
    const Vector q = max(low - p, p - high);
    return length(max(q, {})) + std::min(std::max({q.x, q.y, q.z}), 0.0);
}

// The distance from a point of the plane to a polyline in it.
double polyline_distance(double u, double v, const std::vector<std::array<double, 2>>& line) {
    double nearest = INFINITE;
    for (size_t i = 1; i < line.size(); ++i) {
        const auto [u0, v0] = line[i - 1];
        const double du = line[i][0] - u0;
        const double dv = line[i][1] - v0;
        // The clamp keeps the foot of the perpendicular between the two ends, so past an end the
        // distance to that end counts.
        const double s = std::clamp(((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(u - u0 - s * du, v - v0 - s * dv));
    }
    return nearest;
}

// The spline through the midpoints of the inner edges, from the first point to the last, finely cut.
std::vector<std::array<double, 2>> spline(const std::vector<std::array<double, 2>>& points) {
    std::vector<std::array<double, 2>> line;
    const auto mid = [](const auto& a, const auto& b) { return std::array{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}; };
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        // The outer points are used as they stand, so the curve starts and ends on them. With
        // three points both cases apply and there is a single segment. Fewer than three give an
        // empty line.
        const auto k0 = i == 1 ? points.front() : mid(points[i - 1], points[i]);
        const auto k2 = i + 2 == points.size() ? points.back() : mid(points[i], points[i + 1]);
        // For LATHE_CURVE, chords this short stay within about 2e-8 of the true curve, a hundredth
        // of the 2e-6 by which a hit may miss the surface. Far fewer steps would fail correct
        // hits.
        for (int step = 0; step <= 4000; ++step) {
            const double u = step / 4000.0;
            const auto at = [&](size_t c) {
                return (1 - u) * (1 - u) * k0[c] + 2 * u * (1 - u) * points[i][c] + u * u * k2[c];
            };
            line.push_back({at(0), at(1)});
        }
    }
    return line;
}

std::vector<Vector> as_vectors(const std::vector<std::array<double, 2>>& points) {
    std::vector<Vector> vectors;
    vectors.reserve(points.size());
    // The pair becomes x and y, which for a lathe about the y axis are radius and height.
    for (const auto& [x, y] : points) vectors.push_back({x, y, 0});
    return vectors;
}

ObjectPtr leaf(const std::function<void(Object&)>& make) {
    ObjectPtr object = new_object();
    make(*object);
    return object;
}

struct ShapeCase {
    const char* name;
    // A recipe rather than an object, so that each test can build a fresh one and transform it
    // freely.
    std::function<void(Object&)> make;
    Field surface;             // null when only the inside test can tell
    bool has_inside = true;    // and so `inside` changes across the surface
    bool flat_normals = true;  // false where the normal is shaded rather than the surface's own
};

// The line stays off the axis at both ends, which leaves the solid open there.
const std::vector<std::array<double, 2>> LATHE_LINE{{1, 0}, {1, 0.8}, {0.4, 1.5}};
const std::vector<std::array<double, 2>> LATHE_CURVE{{0.2, 0}, {1, 0.5}, {0.4, 1}, {0.8, 1.5}, {0.1, 2}};
const std::vector<std::array<double, 2>> SQUARE{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
// Closed, with no corner where it starts and ends.
const std::vector<std::array<double, 2>> BLOB_OUTLINE{{0.5, 0.5}, {0, 1}, {-1, 0}, {0, -1.5}, {1, 0}, {0.5, 0.5}};

BezierNet tilted_net(bool wavy) {
    BezierNet net;
    for (size_t k = 0; k < BEZIER_POINTS; ++k) {
        const size_t row = k / 4;
        // Rows and columns run evenly from -1 to 1. With even spacing x and z are linear across
        // the patch, so the net without waves is exactly the plane y = 0.2 * x that its case
        // checks. The wave lifts the second column by 0.8 * z and bends it.
        const double x = static_cast<double>(k % 4) / 1.5 - 1;
        const double z = static_cast<double>(row) / 1.5 - 1;
        net[k] = {x, 0.2 * x + (wavy && k % 4 == 1 ? 0.8 * z : 0), z};
    }
    return net;
}

const std::vector<ShapeCase>& shape_cases() {
    // The list is static because ShapeTable keeps a reference to an entry of it, which a list
    // returned by value would leave dangling.
    static const std::vector<ShapeCase> cases{
        {"sphere",
         [](Object& o) {
             make_sphere(o, {0.1, 0.2, 0.3}, 0.9);
         },
         [](const Vector& p) {
             return length(p - Vector{0.1, 0.2, 0.3}) - 0.9;
         }},
        {"box",
         [](Object& o) {
             // The corners are given high first, so the shape has to put them in order itself.
             make_box(o, {1, 0.5, 0.7}, {-1, -0.5, -0.7});
         },
         [](const Vector& p) {
             return box_field(p, {-1, -0.5, -0.7}, {1, 0.5, 0.7});
         }},
        {"cylinder",
         [](Object& o) {
             // The field is zero on the wall alone. A hit on an end cap would lie off it and fail,
             // so the cylinder has to be open at both ends.
             make_cylinder(o, {0, 0, 0}, {0, 1.5, 0}, 0.8);
         },
         [](const Vector& p) { return std::hypot(radial(p) - 0.8, beyond(p.y, 0, 1.5)); }},
        {"cone",
         [](Object& o) {
             // The radius falls from 1 to 0.2 over a height of 2, hence 1 - 0.4 * y in the field.
             make_cone(o, {0, 0, 0}, 1, {0, 2, 0}, 0.2);
         },
         [](const Vector& p) { return std::abs(radial(p) - (1 - 0.4 * p.y)) + beyond(p.y, 0, 2); }},
        {"pointed cone",
         [](Object& o) {
             // The tip is at y = 1 and the radius reaches 1 at y = -1, so the radius at y is (1 -
             // y) / 2.
             make_cone(o, {0, 1, 0}, 0, {0, -1, 0}, 1);
         },
         [](const Vector& p) { return std::abs(radial(p) - (1 - p.y) / 2) + beyond(p.y, -1, 1); }},
        {"parabola",
         [](Object& o) {
             // The tip is at y = -0.5 and the radius is 1.2 at y = 1, so the squared share of the
             // radius equals the share of the height.
             make_parabola(o, {0, -0.5, 0}, {0, 1, 0}, 1.2);
         },
         [](const Vector& p) { return std::abs(square(radial(p) / 1.2) - (p.y + 0.5) / 1.5) + beyond(p.y, -0.5, 1); }},
        {"torus",
         [](Object& o) {
             make_torus(o, 0.8, 0.3, {0, 0.1, 0}, {0, 1, 0});
         },
         [](const Vector& p) { return std::hypot(radial(p) - 0.8, p.y - 0.1) - 0.3; }},
        {"torus by Sturm",
         [](Object& o) {
             make_torus(o, 0.8, 0.3, {}, {1, 1, 0});
             set_torus_solver(o, SOLVER_STURM);
         },
         [](const Vector& p) {
             // With a slanting axis the part of p along it is taken away to leave the distance
             // from the axis.
             const Vector axis = normalized({1, 1, 0});
             return std::hypot(length(p - dot(p, axis) * axis) - 0.8, dot(p, axis)) - 0.3;
         }},
        {"ring",
         [](Object& o) {
             // The normal has length 2, which must not affect the ring.
             make_disc(o, {0, 0.2, 0}, {0, 2, 0}, 0.3, 1);
         },
         [](const Vector& p) { return std::hypot(p.y - 0.2, beyond(radial(p), 0.3, 1)); }},
        {"L-shaped polygon",
         [](Object& o) {
             make_polygon(o, {{-1, -1, 0}, {1, -1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}});
         },
         [](const Vector& p) {
             // The L is the union of two rectangles, one 2 wide and 1 high, the other 1 wide and 2
             // high. The distance to the nearer is the distance to the L.
             const double in_plane = std::min(length(max(max(Vector{-1, -1, 0} - p, p - Vector{1, 0, 0}), {})),
                                              length(max(max(Vector{-1, -1, 0} - p, p - Vector{0, 1, 0}), {})));
             return std::hypot(p.z, in_plane);
         }},
        {"patch",
         [](Object& o) {
             // The vertex normals differ from one another and from the plane's own, so the normal
             // at a hit is blended and cannot be checked against tangents.
             make_patch(o, {Vector{-1, 0, -1}, {1, 0.5, -1}, {0, 0, 1}}, {Vector{0, 1, 0}, {0.3, 1, 0}, {0, 1, 0.4}});
         },
         [](const Vector& p) {
             // This is the plane through the three vertices, whose edges (2, 0.5, 0) and (1, 0, 2)
             // are both perpendicular to (-1, 4, 0.5). Points past the edges of the triangle would
             // pass as well.
             return dot(p - Vector{-1, 0, -1}, normalized({-1, 4, 0.5}));
         },
         false, false},
        {"square sweep",
         [](Object& o) {
             make_sweep(o, PROFILE_LINEAR, {0, 0, 2}, as_vectors(SQUARE));
         },
         [](const Vector& p) { return std::hypot(polyline_distance(p.x, p.y, SQUARE), beyond(p.z, 0, 2)); }},
        {"curved sweep",
         [](Object& o) {
             // The sweep leans, so a section at z is shifted by z / 3 in y. With no field the hits
             // are checked by box, inside test and normal.
             make_sweep(o, PROFILE_QUADRATIC, {0, 0.5, 1.5}, as_vectors(BLOB_OUTLINE));
         },
         nullptr},
        {"straight lathe",
         [](Object& o) {
             make_lathe(o, PROFILE_LINEAR, {0, 1, 0}, as_vectors(LATHE_LINE));
         },
         [](const Vector& p) { return polyline_distance(radial(p), p.y, LATHE_LINE); }},
        {"curved lathe",
         [](Object& o) {
             make_lathe(o, PROFILE_QUADRATIC, {0, 1, 0}, as_vectors(LATHE_CURVE));
         },
         [](const Vector& p) {
             // Cut once and kept, since this holds some 12000 points and is wanted for each hit.
             static const auto curve = spline(LATHE_CURVE);
             return polyline_distance(radial(p), p.y, curve);
         }},
        {"height field",
         [](Object& o) {
             // The height is 0.3 * x - 0.2 * z. Being linear, it is met exactly by facets between
             // samples, however few, so the field needs no allowance for the grid.
             const Expr plane = make_node(TOK_MINUS, make_node(TOK_TIMES, make_value_node(0.3), make_node(TOK_X)),
                                          make_node(TOK_TIMES, make_value_node(0.2), make_node(TOK_Z)));
             make_height_fn(o, 7, 5, {1, -1, -1, 1}, *plane);
         },
         [](const Vector& p) { return (p.y - 0.3 * p.x + 0.2 * p.z) + beyond(p.x, -1, 1) + beyond(p.z, -1, 1); },
         false},
        {"flat Bezier patch", [](Object& o) { make_bezier(o, 1, 0.01, 3, 3, tilted_net(false)); },
         [](const Vector& p) { return p.y - 0.2 * p.x + beyond(p.x, -1, 1) + beyond(p.z, -1, 1); }, false},
        {"stored Bezier patch", [](Object& o) { make_bezier(o, 2, 0.001, 5, 5, tilted_net(true)); }, nullptr, false},
        {"box and ball less a cylinder",
         [](Object& o) {
             ObjectPtr box = leaf([](Object& b) { make_box(b, {-1, -1, -1}, {1, 1, 1}); });
             ObjectPtr ball = leaf([](Object& s) { make_sphere(s, {}, 1.3); });
             ObjectPtr hole = leaf([](Object& c) { make_cylinder(c, {0, -2, 0}, {0, 2, 0}, 0.5); });
             CsgTree both =
                 make_csg_node(CSG_INTERSECTION, make_csg_leaf(std::move(box)), make_csg_leaf(std::move(ball)));
             // Taking the hole away is done by intersecting with its inverse. The ball of radius
             // 1.3 cuts off the edges of the cube, 1.41 from the centre, but not the middles of
             // its faces, so box, ball and hole all show.
             make_csg(o, make_csg_node(CSG_INTERSECTION, std::move(both),
                                       make_csg_node(CSG_INVERSE, make_csg_leaf(std::move(hole)))));
         },
         // The inside of a sphere reaches a little past its surface, and so the faces of the box may as well.
         [](const Vector& p) {
             // Each part is negative inside its own solid, with the sign turned for the hole, so
             // the largest is negative just where all three conditions hold.
             const auto boundary = [&](double ball_radius) {
                 return std::abs(
                     std::max({box_field(p, splat(-1), splat(1)), length(p) - ball_radius, 0.5 - radial(p)}));
             };
             // The second radius is about 1.3004. A face point between the two is accepted by
             // whichever boundary it fits.
             return std::min(boundary(1.3), boundary(std::sqrt(square(1.3) + 0.001)));
         }},
        {"union of two balls",
         [](Object& o) {
             make_csg(o, make_csg_node(CSG_UNION, make_csg_leaf(leaf([](Object& s) { make_sphere(s, {}, 1); })),
                                       make_csg_leaf(leaf([](Object& s) {
                                           make_sphere(s, {0.8, 0, 0}, 0.6);
                                       }))));
         },
         [](const Vector& p) {
             // A point on one ball that lies within the other has inside on both its sides, so
             // this case leaves out the inside test and accepts the surface of either ball.
             return std::min(std::abs(length(p) - 1), std::abs(length(p - Vector{0.8, 0, 0}) - 0.6));
         },
         false},
    };
    return cases;
}

// Stretched unevenly, turned and moved, so that nothing the own space makes simple stays so.
const Transform MOVED =
    compose_transform(compose_transform(make_scale_transform({1.3, 0.7, 1.1}), make_rotate_transform({20, 35, -50})),
                      make_translate_transform({0.4, -0.3, 2}));

// The hit of the ray that lies nearest to `t`, within a small step of it; nothing at an edge, where the surface ends.
std::optional<Vector> hit_near(const Object& object, const Ray& ray, double t) {
    HitList hits;
    intersect_object(object, ray, 1e-6, 1e6, hits);
    const Intersection* nearest = nullptr;
    for (const Intersection& hit : hits) {
        if (nearest == nullptr || std::abs(hit.t - t) < std::abs(nearest->t - t)) nearest = &hit;
    }
    // The side rays are moved by 1e-6, so a limit of 1e-3 admits surfaces as steep as about 1000
    // to 1 along the ray. Beyond that, or where the neighbour strikes another part, no tangent is
    // taken.
    if (nearest == nullptr || std::abs(nearest->t - t) > 1e-3) return std::nullopt;
    return ray.at(nearest->t);
}

// Whether the sides of the surface differ, a step along the normal beyond the slack that lets a sphere hold the
// points computed on it. Nothing at an edge or a rim, where both may be outside.
std::optional<bool> inside_flips(const Object& object, const Vector& point, const Vector& normal) {
    const bool before = is_inside(object, point - 2e-3 * normal);
    const bool after = is_inside(object, point + 2e-3 * normal);
    // Both outside gives no answer, but both inside returns false, which the caller treats as a
    // failure.
    if (!before && !after) return std::nullopt;
    return before != after;
}

// The cosines between the normal and two tangents, which rays a step to either side of the hit find. Nothing where
// one of those rays leaves the surface.
std::optional<std::array<double, 2>> normal_against_tangents(const Object& object, const Ray& ray, double t,
                                                             const Vector& normal, const Vector& across) {
    constexpr double STEP = 1e-6;
    // `across` and `up` are perpendicular to the ray and to each other, so the four neighbours
    // surround the hit and their differences are two independent tangents.
    const Vector up = cross(ray.direction, across);
    const auto beside = [&](const Vector& offset) {
        return hit_near(object, {ray.origin + STEP * offset, ray.direction}, t);
    };
    const auto a = beside(across), b = beside(-across), c = beside(up), d = beside(-up);
    if (!a || !b || !c || !d) return std::nullopt;
    // A true normal is perpendicular to both tangents, so both cosines should be close to 0.
    // Taking neighbours on opposite sides cancels the first-order effect of curvature.
    return std::array{dot(normal, normalized(*a - *b)), dot(normal, normalized(*c - *d))};
}

class ShapeTable : public testing::TestWithParam<std::tuple<size_t, bool>> {
protected:
    // The parameter is an index into shape_cases() and a flag for the moved form.
    const ShapeCase& shape = shape_cases()[std::get<0>(GetParam())];
    const bool moved = std::get<1>(GetParam());

    ObjectPtr made() const {
        ObjectPtr object = leaf(shape.make);
        // Transforming comes after making, since the recipe sets up the shape in its own space.
        if (moved) transform_object(*object, MOVED);
        return object;
    }
};

TEST_P(ShapeTable, HitsLieOnTheSurfaceInTheBoxWithTheNormalOfTheSurface) {
    constexpr double ON_SURFACE = 2e-6;
    const ObjectPtr object = made();
    const BoundingBox& box = object->box;
    // The slack grows with the box, so that rounding on a large object does not count as leaving
    // it: a diagonal of 3 allows 4e-6.
    const Vector slack = splat(1e-6 * (1 + length(box.extent)));
    Dice dice;
    int hit_rays = 0, normals_checked = 0, insides_checked = 0;
    for (int i = 0; i < 400; ++i) {
        // Aiming at a random point within the box makes hits likely. The start lies between half a
        // diagonal and eight diagonals back, so some rays may begin inside the box.
        const Vector target = box.corner + Vector{dice.between(0, 1) * box.extent.x, dice.between(0, 1) * box.extent.y,
                                                  dice.between(0, 1) * box.extent.z};
        const Vector direction = dice.direction();
        const Ray ray{target - dice.between(0.5, 8) * length(box.extent) * direction, direction};
        HitList hits;
        intersect_object(*object, ray, 1e-6, 1e6, hits);
        hit_rays += hits.empty() ? 0 : 1;
        for (const Intersection& hit : hits) {
            const Vector point = ray.at(hit.t);
            const Vector normal = normalized(hit.normal);
            const std::string where = testing::PrintToString(point) + " along " + testing::PrintToString(direction);
            // Clamping leaves a point unchanged just when it is already within the widened box.
            ASSERT_EQ(max(box.corner - slack, min(box.far_corner() + slack, point)), point) << where;
            ASSERT_TRUE(is_finite(normal)) << where;
            // The field is written for the untransformed shape, so the point is brought back
            // first. A case without a field counts as 0 and passes.
            const double off_surface = shape.surface ? shape.surface(to_own_space(*object, point)) : 0;
            ASSERT_NEAR(off_surface, 0, ON_SURFACE) << where;

            const auto flips = shape.has_inside ? inside_flips(*object, point, normal) : std::nullopt;
            // An empty result differs from optional(false) and passes, so rims do not fail the
            // test. They are left out of the count as well.
            ASSERT_NE(flips, std::optional(false)) << where;
            insides_checked += flips ? 1 : 0;

            // Crossing with a random direction gives a vector perpendicular to the ray, as
            // normal_against_tangents needs, and turns the pair of tangents at random.
            const Vector across = normalized(cross(direction, dice.direction()));
            const auto cosines =
                shape.flat_normals ? normal_against_tangents(*object, ray, hit.t, normal, across) : std::nullopt;
            // Where no tangents were found the stand-by zeros pass, and the counter below shows
            // how often a real comparison took place.
            ASSERT_THAT(cosines.value_or(std::array{0.0, 0.0}), testing::Each(testing::DoubleNear(0, 1e-3))) << where;
            normals_checked += cosines ? 1 : 0;
        }
    }
    // The minimum counts keep the test from passing because nothing was hit or compared. Where a
    // check does not apply its count stays 0, which -1 lets through.
    EXPECT_GT(hit_rays, 50);
    EXPECT_GT(normals_checked, shape.flat_normals ? 50 : -1);
    EXPECT_GT(insides_checked, shape.has_inside ? 50 : -1);
}

std::string case_name(const testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
    std::string name = shape_cases()[std::get<0>(info.param)].name;
    // Test names may hold letters, digits and underscores, so "L-shaped polygon" becomes
    // "L_shaped_polygon". The cast is needed because std::isalnum is undefined for negative values
    // of char.
    std::ranges::replace_if(
        name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name + (std::get<1>(info.param) ? "_moved" : "");
}

INSTANTIATE_TEST_SUITE_P(Every, ShapeTable,
                         testing::Combine(testing::Range<size_t>(0, shape_cases().size()), testing::Bool()), case_name);

// An axis of no length at all is as degenerate as a short one, and a negative radius is no cone.
TEST(Shapes, RefuseWhatIsNoShape) {
    const struct {
        std::function<void(Object&)> make;
        const char* message;
    } cases[] = {
        {[](Object& o) {
             make_cylinder(o, {1, 2, 3}, {1, 2, 3}, 1);
         },
         "^Degenerate cyl\n$"},
        {[](Object& o) {
             make_cylinder(o, {0, 0, 0}, {0, 1, 0}, -1);
         },
         "^Degenerate Cylinder\n$"},
        {[](Object& o) {
             make_cone(o, {1, 2, 3}, 0.5, {1, 2, 3}, 1);
         },
         "^Degenerate cone\n$"},
        {[](Object& o) {
             make_cone(o, {0, 0, 0}, -0.5, {0, 1, 0}, 1);
         },
         "^The radii of a cone must be 0 or more\n$"},
        {[](Object& o) {
             make_parabola(o, {1, 2, 3}, {1, 2, 3}, 1);
         },
         "^Degenerate parabola\n$"},
        {[](Object& o) {
             make_parabola(o, {0, 0, 0}, {0, 1e-7, 0}, 1);
         },
         "^Degenerate parabola\n$"},
        {[](Object& o) {
             make_box(o, {0, 0, 0}, {1, 0, 1});
         },
         "^Degenerate box.\n$"},
        {[](Object& o) {
             make_disc(o, {}, {0, 1e-7, 0}, 0, 1);
         },
         "^Degenerate disc.\n$"},
        {[](Object& o) {
             make_disc(o, {}, {0, 1, 0}, -0.1, 1);
         },
         "^Degenerate disc.\n$"},
    };
    // Each recipe runs in a child process, so its exit does not end the test program. The patterns
    // are anchored at both ends, so extra output on the error stream fails too.
    for (const auto& [make, message] : cases) EXPECT_EXIT(leaf(make), testing::ExitedWithCode(1), message);
}

// These stand, with a message about the vector that had no direction.
TEST(Shapes, ADiscOrTorusWithoutADirectionTakesTheXAxis) {
    const Vector x{1, 0, 0};
    testing::internal::CaptureStdout();
    const ObjectPtr disc = leaf([](Object& o) { make_disc(o, {}, {}, 0, 1); });
    const ObjectPtr torus = leaf([](Object& o) { make_torus(o, 1, 0.25, {}, {}); });
    // One message comes from the disc and one from the torus. They go to standard output and,
    // unlike the refusals above, do not end the program.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad length: 0 in VecNormalize\nBad length: 0 in VecNormalize\n");
    // A disc counts the side its normal points away from as inside, so these two points show that
    // the normal is +x.
    EXPECT_TRUE(is_inside(*disc, -x));
    EXPECT_FALSE(is_inside(*disc, x));
    // About the x axis the ring of radius 1 passes through (0, 1, 0), while (1, 0, 0) lies on the
    // axis, 1.41 from the ring. About the y axis the second point would be inside.
    EXPECT_TRUE(is_inside(*torus, {0, 1, 0}));
    EXPECT_FALSE(is_inside(*torus, {1, 0, 0}));
}

TEST(Shapes, APatchOfCollinearVerticesIsNeverHit) {
    const ObjectPtr patch = leaf([](Object& o) {
        // The vertices lie on one line through the origin, so the triangle has no area and the
        // cross product of its edges is zero.
        make_patch(o, {Vector{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {Vector{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    });
    Dice dice;
    for (int i = 0; i < 200; ++i) {
        HitList hits;
        intersect_object(*patch, dice.ray_from(3, 1.5), 0, 100, hits);
        ASSERT_TRUE(hits.empty());
    }
}

// An animation may pass through a scale of zero.
TEST(Shapes, AFlattenedObjectIsNotThere) {
    ObjectPtr sphere = leaf([](Object& o) { make_sphere(o, {}, 1); });
    // The scale has no inverse, so rays cannot be taken into the sphere's own space. What would
    // remain is a flat disc at y = 0, which this ray would strike in the middle, yet both queries
    // have to answer no.
    transform_object(*sphere, make_scale_transform({1, 0, 1}));
    HitList hits;
    EXPECT_FALSE(intersect_object(*sphere, {{0, 5, 0}, {0, -1, 0}}, 0, 100, hits));
    EXPECT_FALSE(is_inside(*sphere, {}));
}

}  // namespace
}  // namespace vistrel
