// Constructive solid geometry: unions, intersections and complements of whole objects.
#include "objects/shapes.h"
#include "trace/intersect_object.h"

namespace vistrel {
namespace {

bool intersect_csg_nodes(const CsgNode& node, const Ray& ray, double tmin, double tmax, HitList& hits);

// Adds the hits on `surface` that lie inside `solid`.
bool intersect_within(const CsgNode& surface, const CsgNode& solid, const Ray& ray, double tmin, double tmax,
                      HitList& hits) {
    // A list of its own, because these hits have yet to be tested and `hits` may already hold
    // those of other parts.
    HitList candidates;
    intersect_csg_nodes(surface, ray, tmin, tmax, candidates);
    bool found = false;
    for (const Intersection& hit : candidates) {
        if (!inside_csg_nodes(solid, ray.at(hit.t))) continue;
        add_intersection(hits, hit);
        found = true;
    }
    return found;
}

// A union keeps the hits that lie inside its other part, and a complement does not turn its normals.
bool intersect_csg_nodes(const CsgNode& node, const Ray& ray, double tmin, double tmax, HitList& hits) {
    if (node.type == CSG_LEAF) return intersect_object(*node.leaf, ray, tmin, tmax, hits);
    if (node.type == CSG_INVERSE) return intersect_csg_nodes(*node.left, ray, tmin, tmax, hits);
    // A ray that crosses A at 1 and 3 and B at 2 and 4 keeps 2 and 3 in the intersection, where
    // one surface lies inside the other solid, and all four in the union.
    const auto side = [&](const CsgNode& part, const CsgNode& other) {
        return node.type == CSG_UNION ? intersect_csg_nodes(part, ray, tmin, tmax, hits)
                                      : intersect_within(part, other, ray, tmin, tmax, hits);
    };
    const bool on_left = side(*node.left, *node.right);
    // The call stands before the `||`, so that a hit on the left does not cut it short and lose
    // the hits on the right.
    return side(*node.right, *node.left) || on_left;
}

void render_csg_nodes(const CsgNode& node, const ClipTree* clip, bool invert) {
    if (node.type == CSG_LEAF) return node.leaf->ops->render(*node.leaf, clip, invert);
    if (node.type == CSG_INVERSE) return render_csg_nodes(*node.left, clip, !invert);
    // Each part of an intersection is drawn clipped by the other, on top of the clip handed down.
    // These links live on the stack, just for the calls below.
    const ClipTree within_left{*node.left, clip};
    const ClipTree within_right{*node.right, clip};
    render_csg_nodes(*node.left, node.type == CSG_UNION ? clip : &within_right, invert);
    render_csg_nodes(*node.right, node.type == CSG_UNION ? clip : &within_left, invert);
}

BoundingBox surface_box(const Object& leaf) { return leaf.box; }

// Where the inside of a leaf can be, which may be more than its surface takes up: a blob with a
// threshold of 0 answers UNBOUNDED. The operation replies in the leaf's own space, so the
// transform comes first and the cut to the leaf's bounds after it.
BoundingBox solid_box(const Object& leaf) {
    if (leaf.ops->solid_box == nullptr) return leaf.box;
    BoundingBox box = leaf.ops->solid_box(leaf);
    if (leaf.transform) box = transform_bounds(box, *leaf.transform);
    return leaf.bounds ? intersect_bounds(box, leaf.bounds->box) : box;
}

// An intersection shows each part wherever it is inside the other, which may be far from the other's surface.
BoundingBox compute_bounds(const CsgNode& node, BoundingBox (*box_of)(const Object& leaf)) {
    switch (node.type) {
        case CSG_UNION: return union_bounds(compute_bounds(*node.left, box_of), compute_bounds(*node.right, box_of));
        case CSG_INTERSECTION:
            // From an intersection down, solid boxes replace whatever `box_of` asked for. If one
            // part is a complement, its UNBOUNDED leaves the other part's box to decide the
            // result.
            return intersect_bounds(compute_bounds(*node.left, solid_box), compute_bounds(*node.right, solid_box));
        case CSG_INVERSE: return UNBOUNDED;
        case CSG_LEAF: break;
    }
    return box_of(*node.leaf);
}

// Copies the objects in the leaves as well. The owner and parent pointers are not filled in here,
// so the result must go through adopt_tree().
CsgTree copy_csg_nodes(const CsgNode* node) {
    if (node == nullptr) return nullptr;
    return allocate(CsgNode{.type = node->type,
                            .depth = node->depth,
                            .leaf = node->leaf ? Copy_Object(*node->leaf) : nullptr,
                            .left = copy_csg_nodes(node->left.get()),
                            .right = copy_csg_nodes(node->right.get())},
                    [] { fatal(stdout, "Failed to allocate CSG node\n"); });
}

void set_parent_ptrs(CsgNode* node, const Object& owner) {
    if (node == nullptr) return;
    node->owner = &owner;
    if (node->leaf) node->leaf->parent = &owner;
    set_parent_ptrs(node->left.get(), owner);
    set_parent_ptrs(node->right.get(), owner);
}

void adopt_tree(Object& object, CsgTree root) {
    // Must come before the move, which leaves `root` empty. The nodes keep the address of
    // `object`, so a tree handed to another object needs this again.
    set_parent_ptrs(root.get(), object);
    object.data = std::move(root);
}

void CsgRender(const Object& object, const ClipTree* clip, bool invert) {
    render_csg_nodes(data_of<CsgNode>(object), clip, invert);
}

bool CsgIntersect(const Object& object, const Ray& ray, double tmin, double tmax, HitList& hits) {
    return intersect_csg_nodes(data_of<CsgNode>(object), ray, tmin, tmax, hits);
}

bool CsgInside(const Object& object, const Vector& point) { return inside_csg_nodes(data_of<CsgNode>(object), point); }

// Serves solid_box() when this object is itself a leaf of a larger tree.
BoundingBox CsgSolidBox(const Object& object) { return compute_bounds(data_of<CsgNode>(object), solid_box); }

// The leaves point back at their parent, so a copy cannot share them.
void CsgCopy(const Object& source, Object& copy) { adopt_tree(copy, copy_csg_nodes(&data_of<CsgNode>(source))); }

constexpr ObjectOps CSG_OPS{CsgRender, CsgIntersect, CsgInside, CsgSolidBox, CsgCopy};

CsgTree allocate_node(CsgNode node) {
    return allocate(std::move(node), [] { fatal(stdout, "Failed to allocate a CSG node\n"); });
}

}  // namespace

CsgTree make_csg_leaf(ObjectPtr object) {
    const int depth = object->depth;
    return allocate_node({.type = CSG_LEAF, .depth = depth, .leaf = std::move(object)});
}

CsgTree make_csg_node(CsgNodeType type, CsgTree left, CsgTree right) {
    // (a + b) + c is a + (b + c). Filling up the shallower side keeps a union of thousands a few levels deep.
    if (type == CSG_UNION && left->type == CSG_UNION && left->right->depth < left->left->depth) {
        // Added one by one, equally deep a, b, c and d first give (a + b) + c; then d joins the
        // shallower c, for (a + b) + (c + d). The parts stay in order.
        right = make_csg_node(type, std::move(left->right), std::move(right));
        // The old right part had to be taken out first, as this assignment destroys the node that
        // held it.
        left = std::move(left->left);
    }
    // A complement has no right part, which then counts as depth 0.
    const int depth = depth_above(std::max(left->depth, right ? right->depth : 0));
    return allocate_node({.type = type, .depth = depth, .left = std::move(left), .right = std::move(right)});
}

void make_csg(Object& object, CsgTree root) {
    object.type = OBJ_CSG;
    object.ops = &CSG_OPS;
    object.depth = depth_above(root->depth);
    // Measured while `root` still holds the tree. Outside intersections the surfaces are enough,
    // as rays and drawing meet nothing else.
    object.box = compute_bounds(*root, surface_box);
    adopt_tree(object, std::move(root));
}

}  // namespace vistrel
