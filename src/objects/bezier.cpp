/*
 * Makes a Bezier patch from 16 control points, intersects rays with it and draws it, in each case
 * as flat triangles. make_bezier builds the subdivision tree once; its leaves are the pieces that
 * yield triangles. Rays narrow the search with bounding spheres, which a stored patch keeps beside
 * its triangles and a subdivided one computes again from the control points. Drawing goes through
 * the control points for both types. The tree's node indices tie all this together, so the stored
 * pieces must match the tree exactly.
 */
#include "objects/bezier_tree.h"
#include "objects/shapes.h"
#include "objects/tessellate.h"

namespace vistrel {
namespace {

// As fractions of their own size. Triangles overlap so that no ray slips between two, and their bounds are wider still.
constexpr double EDGE_SLACK = 1e-7;
// Applied to a squared radius, this widens the radius itself by about half as much, 5e-6 of its
// size.
constexpr double BOUNDS_SLACK = 1e-5;

// A ray that meets a triangle at a smaller angle runs along it.
constexpr double MIN_INCIDENCE = 1e-12;

// Hits whose distances differ by less than this fraction are one, reported by each triangle that shares the point.
constexpr double SAME_HIT = 1e-10;

// Keeps a ray from hitting the surface that it starts on. It also keeps distances positive, as the
// relative comparison with SAME_HIT needs.
constexpr double MIN_HIT_DISTANCE = 1e-6;

// Whether the pieces are made again for every ray, or once.
enum PatchType { PATCH_SUBDIVIDED = 1, PATCH_STORED = 2 };

// The triangles run from the first up to, but not including, the end. For a node that is not a
// leaf the two are equal.
struct StoredPiece {
    BezierSphere sphere;
    uint32_t first_triangle, end_triangle;
};

// `pieces` has the same indices as `tree`. The net stays needed in a stored patch, because drawing
// starts from it.
struct BezierData {
    int patch_type;
    BezierNet net;
    BezierSphere sphere;
    BezierTree tree;

    // Only for a stored patch, which has a piece for each node.
    std::vector<StoredPiece> pieces = {};
    std::vector<BezierTriangle> triangles = {};
};

// Infinite for a miss.
double intersect_triangle(const BezierTriangle& triangle, const Ray& ray) {
    // Solves origin + t * direction = a + u * (b - a) + v * (c - a) by triple products. For
    // corners (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25,0.5,-2) along z, the incidence is 1,
    // u is 0.25, v is 0.5 and the distance is 2.
    const auto& [a, b, c] = triangle.corners;
    const Vector normal = cross(b - a, c - a);
    const Vector to_corner = a - ray.origin;
    const Vector moment = cross(to_corner, ray.direction);
    const double incidence = dot(normal, ray.direction);
    const double u = dot(c - a, moment) / incidence;
    const double v = dot(a - b, moment) / incidence;
    // A parallel ray divides by zero, giving infinities or NaN. The condition is negated so that
    // NaN, which fails every comparison, counts as a miss.
    if (!(u >= -EDGE_SLACK && v >= -EDGE_SLACK && u + v <= 1 + EDGE_SLACK)) return INFINITE;
    // Dividing out the normal's length makes the limit independent of the triangle's size.
    return std::abs(incidence) > MIN_INCIDENCE * length(normal) ? dot(normal, to_corner) / incidence : INFINITE;
}

// One ray's way through the pieces of a patch.
struct BezierSearch {
    const Object& object;
    const BezierData& patch;
    Ray ray;
    double tmin, tmax;
    HitList& hits;
    bool found = false;

    // Takes the point of the ray nearest to the centre, held within tmin and tmax, so a sphere
    // wholly outside that range is missed. With the centre 5 ahead, a radius of 1 and tmax 3, the
    // point at 3 is 2 away: no hit. The direction must have unit length.
    bool ray_hits_sphere(const BezierSphere& sphere) const {
        const double closest = std::min(std::max(dot(sphere.center - ray.origin, ray.direction), tmin), tmax);
        return length_squared(ray.at(closest) - sphere.center) < sphere.radius_squared * (1 + BOUNDS_SLACK);
    }

    // The list can hold hits of other objects, which must not hide one of this patch. At a
    // distance of 100 the tolerance is 1e-8.
    bool is_known(double t) const {
        return std::ranges::any_of(
            hits, [&](const Intersection& hit) { return hit.object == &object && std::abs(hit.t - t) < SAME_HIT * t; });
    }

    void try_triangle(const BezierTriangle& triangle) {
        const double t = intersect_triangle(triangle, ray);
        if (!(tmin < t && t < tmax) || is_known(t)) return;
        add_intersection(hits, object, t, ray.at(t), triangle.normal);
        found = true;
    }

    void intersect_bezier_net() {
        const auto try_one = [&](const BezierTriangle& triangle) { try_triangle(triangle); };
        walk_bezier_nets(patch.tree, 0, patch.net, [&](size_t index, const BezierNet& net) {
            // The root is exempt because BezierIntersect has tested the patch's sphere already.
            if (index > 0 && !ray_hits_sphere(compute_bezier_sphere(net))) return false;
            if (patch.tree[index].is_leaf()) for_each_triangle(net, try_one);
            return true;
        });
    }

    // The caller must have tested this node's own sphere. Children have consecutive indices, and
    // each is tested before the search goes down into it.
    void intersect_bezier_node(size_t index) {
        const BezierNode& node = patch.tree[index];
        if (node.is_leaf()) {
            const StoredPiece& piece = patch.pieces[index];
            for (size_t i = piece.first_triangle; i < piece.end_triangle; ++i) try_triangle(patch.triangles[i]);
            return;
        }
        for (size_t child = node.first_child; child < node.first_child + node.count(); ++child) {
            if (ray_hits_sphere(patch.pieces[child].sphere)) intersect_bezier_node(child);
        }
    }
};

bool BezierIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    const auto& patch = data_of<BezierData>(object);
    const int type = patch.patch_type;
    if (type != PATCH_SUBDIVIDED && type != PATCH_STORED) fatal(stderr, "Bad patch type: %d\n", type);

    // `found` starts false for each call, so the result tells of new hits only, not of those
    // already in the list.
    BezierSearch search{object, patch, ray, std::max(tmin, MIN_HIT_DISTANCE), tmax, hits};
    if (!search.ray_hits_sphere(patch.sphere)) return false;
    if (type == PATCH_STORED) {
        search.intersect_bezier_node(0);
    } else {
        search.intersect_bezier_net();
    }
    return search.found;
}

// Without an inside there is nothing to invert.
void BezierRender(const Object& object, const ClipTree* clip, bool /*invert*/) {
    const auto& patch = data_of<BezierData>(object);
    const auto draw = [&](const BezierTriangle& triangle) {
        render_facet(object, triangle.corners, triangle.normal, clip, false);
    };
    walk_bezier_nets(patch.tree, 0, patch.net, [&](size_t index, const BezierNet& net) {
        if (patch.tree[index].is_leaf()) for_each_triangle(net, draw);
        // Checked after each piece, so an abort need not wait for the whole patch.
        return !aborted;
    });
}

constexpr ObjectOps BEZIER_OPS{BezierRender, BezierIntersect, NeverInside};

void store_pieces(BezierData& patch) {
    const auto out_of_memory = [] { fatal(stdout, "Failed to allocate Bezier vertices\n"); };
    const OnOutOfMemory guard(out_of_memory);
    // Sized before the walk, which fills the pieces by node index. The triangles are appended
    // instead, with room reserved for two per leaf.
    patch.pieces.resize(patch.tree.size());
    patch.triangles.reserve(2 * static_cast<size_t>(std::ranges::count_if(patch.tree, &BezierNode::is_leaf)));

    const auto store = [&](const BezierTriangle& triangle) { patch.triangles.push_back(triangle); };
    walk_bezier_nets(patch.tree, 0, patch.net, [&](size_t index, const BezierNet& net) {
        // Taken before the leaf appends its own. If 6 are stored and a leaf adds 2, its range is 6
        // to 8; an inner node at that point gets 6 to 6.
        const auto first = static_cast<uint32_t>(patch.triangles.size());
        if (patch.tree[index].is_leaf()) for_each_triangle(net, store);
        patch.pieces[index] = {compute_bezier_sphere(net), first, static_cast<uint32_t>(patch.triangles.size())};
        return true;
    });
}

// A Bezier surface stays within the hull of its control points, so their box encloses it. The
// corner moves out by the slack and the extent grows by two, which widens both sides: an extent of
// 10 becomes 10.0002.
BoundingBox box_of_net(const BezierNet& net) {
    const BoundingBox box = box_of_points(net);
    const Vector slack = BOUNDS_SLACK * box.extent;
    return {box.corner - slack, box.extent + 2 * slack};
}

}  // namespace

void make_bezier(Object& object, int type, double flatness, int u_limit, int v_limit, std::span<const Vector> points) {
    // Must come before the copy, as the net has room for exactly this many.
    if (points.size() != BEZIER_POINTS) {
        fatal(stderr, "Must be 16 points on a Bezier patch, there are only: %zu\n", points.size());
    }
    BezierNet net;
    std::ranges::copy(points, net.begin());
    const BezierSphere sphere = compute_bezier_sphere(net);
    // An infinite or NaN coordinate spoils the centre. Finite points can still fail on the radius:
    // a distance of 1e200 overflows when squared.
    if (!is_finite(sphere.center) || !std::isfinite(sphere.radius_squared)) {
        report_parse_error("Degenerate Bezier patch - points must be a finite distance apart");
    }

    BezierData patch{type, net, sphere, build_bezier_tree(net, flatness, u_limit, v_limit)};
    // Needs the finished tree, and has to happen before the patch is moved into the object.
    if (type == PATCH_STORED) store_pieces(patch);
    set_shape(object, OBJ_BEZIER, BEZIER_OPS, std::move(patch), "Failed to allocate Bezier data\n");
    object.box = box_of_net(net);
}

}  // namespace vistrel
