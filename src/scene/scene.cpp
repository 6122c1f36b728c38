/*
 * Prepares, fills and empties the shared tables of one frame. `allocate_scene_arrays` must come
 * before `parse_input_file`, which adds to the world and looks names up in the symbol table.
 * `free_scene_arrays` drops the tables along with their contents, so they have to be allocated
 * again before another parse.
 */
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

// An empty table passes here, and then cannot be made.
size_t check_capacity(const char* key, int capacity, Range table) {
    // A negative capacity must be caught before the cast makes it huge.
    if (capacity < 0 || capacity > table.high) {
        refuse_number(std::string(key) + " " + std::to_string(capacity), capacity, table);
    }
    return static_cast<size_t>(capacity);
}

// A table without any room counts as one that could not be had.
template <typename Entry>
void allocate_table(std::vector<Entry>& table, size_t capacity, const char* name) {
    const auto refuse = [=] { fatal(stderr, "Failed to allocate space for %s\n", name); };
    if (capacity == 0) refuse();
    // `add_object` and `add_bounding_slab` stop at these same capacities, so their pushes stay
    // within the reserved room.
    allocating([&] { table.reserve(capacity); }, refuse);
}

}  // namespace

void allocate_scene_arrays() {
    allocate_table(world.objects, check_capacity("max_primitives", settings.max_primitives, PRIMITIVE_CAPACITY),
                   "objects");
    allocate_table(world.lights, check_capacity("max_lights", settings.max_lights, LIGHT_CAPACITY), "lights");
    allocate_table(world.slab_normals, check_capacity("max_slab_count", settings.max_slab_count, SLAB_CAPACITY),
                   "bounding slabs");
    // Only the check matters here; the result is dropped.
    check_capacity("max_queue_size", settings.max_queue_size, QUEUE_CAPACITY);
    allocate_walk_space();
    allocate_symbol_table();
    // True when a filter comes back at all; its value is not looked at.
    light_arrives = [](const Ray& ray, double tmin, double tmax) {
        return compute_shadow_filter(ray, tmin, tmax).has_value();
    };
}

void parse_input_file(const std::string& name) {
    open_scene_file(name);
    // A new one for each parse, so no unfinished object or texture carries over.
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
