#include "trace/intersect_scene.h"

#include "core/allocate.h"
#include "core/random.h"
#include "trace/intersect_object.h"
#include "trace/priority_queue.h"
#include "trace/world.h"

namespace vistrel {
namespace {

// How a ray crosses one of the slabs that it is not parallel to.
struct SlabCrossing {
    size_t slab;
    size_t entry_side;
    double origin;  // along the slab's normal
    double reciprocal;
};

std::vector<SlabCrossing> crossing_space;
std::vector<QueueEntry> queue_space;

struct Search {
    const Ray& ray;
    double tmin, tmax;
    double nearest = tmax;
    std::optional<Intersection> hit = std::nullopt;
};

void try_object(Search& search, const Object& object) {
    if (settings.dither_objects && get_random_uniform() > settings.dither_objects_scale) return;
    HitList hits;
    intersect_object(object, search.ray, search.tmin, search.tmax, hits);
    for (const Intersection& hit : hits) {
        if (hit.t < search.nearest) {
            search.nearest = hit.t;
            search.hit = hit;
        }
    }
}

std::span<const SlabCrossing> find_crossings(const Ray& ray) {
    size_t count = 0;
    for (size_t slab = 0; slab < world.slab_normals.size(); ++slab) {
        const Vector& normal = world.slab_normals[slab];
        const double rate = dot(ray.direction, normal);
        if (rate != 0) crossing_space[count++] = {slab, rate < 0 ? 1U : 0U, dot(ray.origin, normal), 1 / rate};
    }
    return std::span(crossing_space).first(count);
}

// Queues those children of a node whose slabs the ray passes through before `tmax`.
void enqueue_bounds(PriorityQueue& queue, size_t node_index, std::span<const SlabCrossing> crossings, double tmax) {
    constexpr double FAR_BEHIND = -1e6;
    constexpr double JUST_AHEAD = 1e-6;
    const SlabExtents* extents = &world.hierarchy.extents[node_index * world.slab_normals.size()];
    SlabExtents::Lanes enters, leaves;
    enters.fill(FAR_BEHIND);
    leaves.fill(tmax);
    for (const auto& [slab, entry_side, origin, reciprocal] : crossings) {
        const auto& sides = extents[slab].sides;
        for (size_t i = 0; i < MAX_BOUNDING_CHILDREN; ++i) {
            enters[i] = std::max(enters[i], (sides[entry_side][i] - origin) * reciprocal);
            leaves[i] = std::min(leaves[i], (sides[1 - entry_side][i] - origin) * reciprocal);
        }
    }

    const BoundingNode& node = world.hierarchy.nodes[node_index];
    statistics.bound_checks += node.count;
    for (size_t i = 0; i < node.count; ++i) {
        if (enters[i] > leaves[i] || leaves[i] < JUST_AHEAD) continue;
        insert_queue_entry(queue, {enters[i], node.children[i]});
        ++statistics.bounds_queued;
    }
}

void walk_hierarchy(Search& search) {
    const std::span<const SlabCrossing> crossings = find_crossings(search.ray);
    const size_t object_count = world.objects.size();
    PriorityQueue queue{queue_space};
    ++statistics.queue_resets;
    enqueue_bounds(queue, world.hierarchy.nodes.size() - 1, crossings, search.tmax);
    while (queue.count > 0) {
        const auto [t, member] = delete_queue_min(queue);
        if (t > search.nearest) break;
        if (member < object_count) {
            try_object(search, *world.objects[member]);
        } else {
            enqueue_bounds(queue, member - object_count, crossings, search.tmax);
        }
    }
}

}  // namespace

void allocate_walk_space() {
    allocating([] { crossing_space.resize(static_cast<size_t>(settings.max_slab_count)); },
               [] { fatal(stderr, "Failed to allocate space for bounding slabs\n"); });
    allocating([] { queue_space.resize(static_cast<size_t>(settings.max_queue_size)); },
               [] { fatal(stdout, "Failed to allocate priority queue\n"); });
}

std::optional<Intersection> intersect_scene(const Ray& ray, double tmin, double tmax) {
    Search search{ray, tmin, tmax};
    if (world.hierarchy.stands()) {
        walk_hierarchy(search);
    } else {
        for (const ObjectPtr& object : world.objects) try_object(search, *object);
    }
    return search.hit;
}

}  // namespace vistrel
