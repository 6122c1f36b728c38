#include "scene/scene.h"

#include "core/statistics.h"
#include "expr/eval.h"
#include "scene/grammar.h"
#include "scene/input.h"
#include "scene/symbols.h"
#include "trace/intersect_scene.h"
#include "trace/shade.h"
#include "trace/world.h"

namespace vistrel {
namespace {

constexpr int MAX_PRIMITIVES = 16383;
constexpr int MAX_LIGHTS = 448;
constexpr int MAX_SLABS = 2730;
constexpr int MAX_QUEUE_SIZE = 5461;

size_t check_capacity(const char* key, int capacity, int limit) {
    if (capacity < 0 || capacity > limit) {
        fatal(stderr, "%s %d is out of range: it must be from 1 to %d\n", key, capacity, limit);
    }
    return static_cast<size_t>(capacity);
}

// A table without any room counts as one that could not be had.
template <typename Entry>
void allocate_table(std::vector<Entry>& table, size_t capacity, const char* name) {
    const auto refuse = [=] { fatal(stderr, "Failed to allocate space for %s\n", name); };
    if (capacity == 0) refuse();
    allocating([&] { table.reserve(capacity); }, refuse);
}

}  // namespace

void allocate_scene_arrays() {
    allocate_table(world.objects, check_capacity("max_primitives", settings.max_primitives, MAX_PRIMITIVES), "objects");
    allocate_table(world.lights, check_capacity("max_lights", settings.max_lights, MAX_LIGHTS), "lights");
    allocate_table(world.slab_normals, check_capacity("max_slab_count", settings.max_slab_count, MAX_SLABS),
                   "bounding slabs");
    check_capacity("max_queue_size", settings.max_queue_size, MAX_QUEUE_SIZE);
    allocate_walk_space();
    allocate_symbol_table();
    light_arrives = [](const Ray& ray, double tmin, double tmax) {
        return compute_shadow_filter(ray, tmin, tmax).has_value();
    };
}

void parse_input_file(const std::string& name) {
    open_scene_file(name);
    Construction construction;
    Parser(construction).parse();
}

void free_scene_arrays() {
    world = {};
    delete_all_symbols();
    object_records = 0;
    statistics = {};
}

}  // namespace vistrel
