#include "trace/intersect_scene.h"

#include <span>

#include "core/allocate.h"
#include "core/random.h"
#include "core/statistics.h"
#include "platform/processor.h"
#include "trace/intersect_object.h"
#include "trace/priority_queue.h"
#include "trace/world.h"

namespace vistrel {
namespace {

// How a ray crosses one of the slabs that it is not parallel to.
struct SlabCrossing {
    size_t entry;  // among the sides of a node, the one that it meets first
    size_t exit;
    double origin;  // along the slab's normal
    double reciprocal;
};

std::vector<SlabCrossing> crossing_space;
std::vector<double> key_space;
std::vector<Member> member_space;

struct Search {
    const Ray& ray;
    double tmin, tmax;
    double nearest;
    std::optional<Intersection>& hit;
};

// Out of line, so that the walk keeps its registers.
[[gnu::noinline]] void try_object(Search& search, const Object& object) {
    if (settings.dither_objects && get_random_uniform() > settings.dither_objects_scale) return;
    HitList hits;
    const auto intersect = is_bare_shape(object) ? object.ops->intersect : intersect_object;
    intersect(object, search.ray, search.tmin, search.tmax, hits);
    for (const Intersection& hit : hits) {
        if (search.tmin < hit.t && hit.t < search.nearest) {
            search.nearest = hit.t;
            search.hit = hit;
        }
    }
}

// A reciprocal of exactly this marks a ray parallel to the slab, which then bounds nothing along it.
constexpr double PARALLEL_RECIPROCAL = 1e6;

std::span<const SlabCrossing> find_crossings(const Ray& ray) {
    auto next = crossing_space.begin();
    for (size_t slab = 0; slab < world.hierarchy.slab_count; ++slab) {
        const Vector& normal = world.slab_normals[slab];
        const double rate = dot(ray.direction, normal);
        const double reciprocal = rate == 0 ? PARALLEL_RECIPROCAL : 1 / rate;
        if (reciprocal == PARALLEL_RECIPROCAL) continue;
        const size_t low = 2 * slab;
        const size_t high = low + 1;
        *next++ = {rate < 0 ? high : low, rate < 0 ? low : high, dot(ray.origin, normal), reciprocal};
    }
    return {crossing_space.begin(), next};
}

// Only a queue that is longer than any before it can be too long.
[[gnu::cold, gnu::noinline]] void note_longest_queue(size_t count) {
    statistics.queue_max = count;
    if (count < static_cast<size_t>(settings.max_queue_size)) return;
    fatal(stderr, "Exhausted priority queue space, %d too small\nSet 'max_queue_size' in VISTREL.INI to correct\n",
          settings.max_queue_size);
}

// Queues those children of a node whose slabs the ray passes through before `tmax`.
void enqueue_bounds(PriorityQueue& queue, size_t index, const auto& crossings, double tmax) {
    constexpr double FAR_BEHIND = -1e6;
    constexpr double JUST_AHEAD = 1e-6;
    const Side* const sides = world.hierarchy.sides_of(index);
    Lanes enters = FAR_BEHIND - Lanes{};
    Lanes leaves = tmax - Lanes{};
    for (const auto& [entry, exit, origin, reciprocal] : crossings) {
        const Lanes at_entry = (sides[entry].lanes - origin) * reciprocal;
        const Lanes at_exit = (sides[exit].lanes - origin) * reciprocal;
        enters = at_entry > enters ? at_entry : enters;
        leaves = at_exit < leaves ? at_exit : leaves;
    }
    const auto passes = (enters <= leaves) & (leaves >= JUST_AHEAD);

    const BoundingNode& node = world.hierarchy.nodes[index];
    const size_t former_count = queue.count;
#pragma GCC unroll 4
    for (size_t i = 0; i < MAX_BOUNDING_CHILDREN; ++i) {
        if (passes[i] != 0 && i < node.count) insert_queue_entry(queue, enters[i], node.children[i]);
    }
    statistics.bound_checks += node.count;
    statistics.queue_inserts += queue.count - former_count;
    if (queue.count > statistics.queue_max) note_longest_queue(queue.count);
}

// Opens the members in the order in which the ray enters them, until the next lies beyond the nearest hit.
void walk(Search& search, const auto& crossings) {
    const size_t object_count = world.objects.size();
    PriorityQueue queue{key_space.data(), member_space.data()};
    ++statistics.queue_resets;
    for (size_t member = object_count + world.hierarchy.group_count();; member = delete_queue_min(queue)) {
        if (member < object_count) {
            try_object(search, *world.objects[member]);
        } else {
            enqueue_bounds(queue, member - object_count, crossings, search.tmax);
        }
        if (queue.count == 0 || queue.nearest_key() > search.nearest) return;
    }
}

// Nearly every scene has three slabs, and a walk that knows so has no loop over them.
ALSO_FOR_WIDE_VECTORS [[gnu::flatten]] void walk_hierarchy(Search& search) {
    const std::span<const SlabCrossing> crossings = find_crossings(search.ray);
    if (crossings.size() == 3) {
        walk(search, crossings.first<3>());
    } else {
        walk(search, crossings);
    }
}

}  // namespace

void allocate_walk_space() {
    allocating([] { crossing_space.resize(static_cast<size_t>(settings.max_slab_count)); },
               [] { fatal(stderr, "Failed to allocate space for bounding slabs\n"); });

    // All the children of a node are queued before the length is looked at.
    const size_t slots = static_cast<size_t>(settings.max_queue_size) + MAX_BOUNDING_CHILDREN;
    const auto out_of_memory = [] { fatal(stdout, "Failed to allocate priority queue\n"); };
    const OnOutOfMemory guard(out_of_memory);
    key_space.assign(slots, -INFINITE);
    member_space.resize(slots);
}

std::optional<Intersection> intersect_scene(const Ray& ray, double tmin, double tmax) {
    std::optional<Intersection> hit;
    Search search{ray, tmin, tmax, tmax, hit};
    if (world.hierarchy.stands()) {
        walk_hierarchy(search);
    } else {
        for (const ObjectPtr& object : world.objects) try_object(search, *object);
    }
    return hit;
}

}  // namespace vistrel
