#include "trace/hierarchy.h"

#include <algorithm>
#include <span>

#include "core/allocate.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "trace/world.h"

namespace vistrel {
namespace {

constexpr double FAR = 1e6;

struct Extent {
    double low = FAR;
    double high = -FAR;

    void include(const Extent& other) { *this = {std::min(low, other.low), std::max(high, other.high)}; }
};

// Members keep their first numbers here, while `table` is sorted level by level.
struct Builder {
    size_t slab_count = world.slab_normals.size();
    std::vector<Member> table = {};
    std::vector<Extent> extents = {};  // for each member, one for each slab
    std::vector<bool> unbounded = {};

    const Extent& extent(Member member, size_t slab) const { return extents[member * slab_count + slab]; }
};

Extent project(const BoundingBox& box, const Vector& normal) {
    Extent extent{INFINITE, -INFINITE};
    for (const Vector& corner : corners_of(box)) extent.include({dot(corner, normal), dot(corner, normal)});
    return extent;
}

void add_object_member(Builder& builder, const BoundingBox& box) {
    // Beyond this the sums of coordinates may not be numbers.
    constexpr double MAX_SQUARED_REACH = 1e300;
    const bool measurable = length_squared(box.corner) + length_squared(box.extent) < MAX_SQUARED_REACH;
    builder.table.push_back(static_cast<Member>(builder.table.size()));
    builder.unbounded.push_back(!measurable || box == UNBOUNDED);
    for (const Vector& normal : world.slab_normals) {
        builder.extents.push_back(project(measurable ? box : UNBOUNDED, normal));
    }
}

Extent joint_extent(const Builder& builder, std::span<const Member> members, size_t slab) {
    Extent joint;
    for (const Member member : members) joint.include(builder.extent(member, slab));
    return joint;
}

// What rays are tested against: a little more than the extent, so that rounding cannot cull a hit on its very edge.
Extent extent_for_rays(const Builder& builder, Member member, size_t slab) {
    constexpr double ROUNDING_ROOM = 1e-12;
    if (builder.unbounded[member]) return {-INFINITE, INFINITE};
    const auto [low, high] = builder.extent(member, slab);
    return {low - ROUNDING_ROOM * (1 + std::abs(low)), high + ROUNDING_ROOM * (1 + std::abs(high))};
}

// Makes a node of the entries of the table from `first` to before `last`, which will not be sorted again.
void store_node(const Builder& builder, size_t first, size_t last) {
    Hierarchy& hierarchy = world.hierarchy;
    BoundingNode node{{}, static_cast<uint32_t>(last - first)};
    for (size_t i = 0; i < node.count; ++i) {
        // An object is known by the place that sorting has given it.
        node.children[i] = first < world.objects.size() ? static_cast<Member>(first + i) : builder.table[first + i];
    }
    hierarchy.nodes.push_back(node);

    for (size_t slab = 0; slab < builder.slab_count; ++slab) {
        Side low{};
        Side high{};
        for (size_t i = 0; i < node.count; ++i) {
            const Extent extent = extent_for_rays(builder, builder.table[first + i], slab);
            low.lanes[i] = extent.low;
            high.lanes[i] = extent.high;
        }
        hierarchy.sides.insert(hierarchy.sides.end(), {low, high});
    }
}

void add_group_member(Builder& builder, size_t first, size_t last) {
    if (std::ssize(builder.table) >= settings.max_primitives) {
        fatal(stderr, "too many primitives, max is %d\n", settings.max_primitives);
    }
    store_node(builder, first, last);
    const auto children = std::span(builder.table).subspan(first, last - first);
    for (size_t slab = 0; slab < builder.slab_count; ++slab) {
        builder.extents.push_back(joint_extent(builder, children, slab));
    }
    builder.unbounded.push_back(std::ranges::any_of(children, [&](Member child) { return builder.unbounded[child]; }));
    builder.table.push_back(static_cast<Member>(builder.table.size()));
}

size_t choose_split_slab(const Builder& builder, std::span<const Member> members) {
    size_t widest = 0;
    double widest_spread = -FAR;
    for (size_t slab = 0; slab < builder.slab_count; ++slab) {
        const auto [low, high] = joint_extent(builder, members, slab);
        if (high - low > widest_spread) {
            widest = slab;
            widest_spread = high - low;
        }
    }
    return widest;
}

// Halves the entries along their widest spread until they are few enough for a node.
void build_slab_nodes(Builder& builder, size_t first, size_t last) {
    const auto members = std::span(builder.table).subspan(first, last - first);
    const size_t slab = choose_split_slab(builder, members);
    std::ranges::stable_sort(members, {}, [&](Member member) {
        const auto [low, high] = builder.extent(member, slab);
        return low + high;
    });
    if (members.size() <= MAX_BOUNDING_CHILDREN) return add_group_member(builder, first, last);
    const size_t middle = (first + last) / 2;
    build_slab_nodes(builder, first, middle);
    build_slab_nodes(builder, middle, last);
}

void reorder_objects(std::span<const Member> order) {
    std::vector<ObjectPtr> sorted(world.objects.size());
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = std::move(world.objects[order[i]]);
    world.objects = std::move(sorted);
}

void report_extent(const Builder& builder) {
    warn(stdout, "After adding bounding volumes, %zu prims\nExtent of scene: ", builder.table.size());
    for (size_t slab = 0; slab < builder.slab_count; ++slab) {
        const auto [low, high] = builder.extent(builder.table.back(), slab);
        warn(stdout, "[%g, %g] ", low, high);
    }
    warn(stdout, "\n");
}

}  // namespace

void build_bounding_slabs() {
    const auto out_of_memory = [] { fatal(stderr, "Failed to allocate memory to sort primitives\n"); };
    const OnOutOfMemory guard(out_of_memory);

    world.hierarchy.slab_count = world.slab_normals.size();
    Builder builder;
    for (const ObjectPtr& object : world.objects) add_object_member(builder, object->box);

    // The nodes made from one level are the next, until there is only one.
    size_t level = 0;
    do {
        const size_t level_end = builder.table.size();
        build_slab_nodes(builder, level, level_end);
        level = level_end;
    } while (builder.table.size() - level > 1);
    store_node(builder, level, level + 1);

    reorder_objects(builder.table);
    if (settings.status > STATUS_TOTALS) report_extent(builder);
}

}  // namespace vistrel
