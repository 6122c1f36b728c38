// Unions, intersections and complements, judged by what they report along one line.
#include "objects/shapes.h"
#include "scene/modifiers.h"
#include "support/triangles.h"
#include "trace/intersect_object.h"

namespace vistrel {
namespace {

constexpr Vector X{1, 0, 0};
// The direction has length 1, so a crossing at x is reported at distance x + 5.
const Ray ALONG_X{-5 * X, X};

CsgTree ball(double radius, const Vector& center = {}) {
    ObjectPtr object = new_object();
    make_sphere(*object, center, radius);
    return make_csg_leaf(std::move(object));
}

ObjectPtr csg(CsgTree root) {
    ObjectPtr object = new_object();
    make_csg(*object, std::move(root));
    return object;
}

// A without B is what lies both in A and in the complement of B.
ObjectPtr difference(CsgTree a, CsgTree b) {
    return csg(make_csg_node(CSG_INTERSECTION, std::move(a), make_csg_node(CSG_INVERSE, std::move(b))));
}

// What each tree reports along x, from -5: distances and the outward normals of the leaves they come from.
TEST(Csg, ReportsTheBoundaryOfTheSolid) {
    // In the hollow ball, the crossing at 4 keeps the inner ball's outward normal, which points
    // into the solid there. The union also reports 5 and 6, where the surface of one ball lies
    // inside the other; the intersection reports just those two.
    const struct {
        ObjectPtr object;
        std::vector<Crossing> crossings;
    } cases[] = {
        {csg(ball(1)), {{4, -X}, {6, X}}},
        {difference(ball(1), ball(2)), {}},
        {difference(ball(2), ball(1)), {{3, -X}, {4, -X}, {6, X}, {7, X}}},
        {csg(make_csg_node(CSG_INVERSE, ball(1))), {{4, -X}, {6, X}}},
        {csg(make_csg_node(CSG_UNION, ball(1), ball(1, X))), {{4, -X}, {5, -X}, {6, X}, {7, X}}},
        {csg(make_csg_node(CSG_INTERSECTION, ball(1), ball(1, X))), {{5, -X}, {6, X}}},
    };
    for (const auto& [object, crossings] : cases) EXPECT_THAT(crossings_of(*object, ALONG_X), AreCrossings(crossings));
}

TEST(Csg, AComplementIsInsideOutAndHasNoEnd) {
    const ObjectPtr outside = csg(make_csg_node(CSG_INVERSE, ball(1)));
    EXPECT_FALSE(is_inside(*outside, {}));
    EXPECT_TRUE(is_inside(*outside, 2 * X));
    // What lies outside the ball goes on for ever, so no finite box can hold it.
    EXPECT_EQ(outside->box, UNBOUNDED);
}

// The clip keeps the half from x = 0 up. The crossing at 4 goes, and the cut at x = 0, distance 5,
// adds none of its own.
TEST(Csg, ALeafWithAClipIsInsideOnlyWhereBothAre) {
    ObjectPtr clipped = new_object();
    make_sphere(*clipped, {}, 1);
    ObjectPtr half = new_object();
    make_box(*half, {0, -2, -2}, {2, 2, 2});
    set_object_clips(*clipped, std::move(half));
    const ObjectPtr object = csg(make_csg_leaf(std::move(clipped)));
    EXPECT_TRUE(is_inside(*object, 0.5 * X));
    EXPECT_FALSE(is_inside(*object, -0.5 * X));
    EXPECT_THAT(crossings_of(*object, ALONG_X), AreCrossings({{6, X}}));
}

// The copy has leaves of its own, which share their shapes with the source's.
TEST(Csg, ACopyOutlivesItsSourceAndMovesAlone) {
    ObjectPtr source = difference(ball(2), ball(1));
    ObjectPtr copy = Copy_Object(*source);
    transform_object(*copy, make_translate_transform(X));
    // The shared shapes must outlive the source. The move has to reach both leaves of the copy,
    // turning 3, 4, 6 and 7 into 4, 5, 7 and 8.
    source.reset();
    HitList hits;
    intersect_object(*copy, ALONG_X, 0, 100, hits);
    std::vector<double> distances;
    for (const Intersection& hit : hits) {
        distances.push_back(hit.t);
        // A parent still pointing at the source would dangle by now.
        EXPECT_EQ(hit.object->parent, copy.get());
    }
    EXPECT_THAT(distances, testing::UnorderedElementsAre(4, 5, 7, 8));
}

}  // namespace
}  // namespace vistrel
