/*
 * Keeps the names a scene defines in a hash table of 256 chained buckets. `allocate_symbol_table`
 * must run before any lookup or addition, because a lookup indexes the buckets directly, and
 * `delete_all_symbols` removes the buckets too. Additions and the typed getters all go through
 * `find_definition`.
 */
#include "scene/symbols.h"

#include <forward_list>
#include <vector>

#include "core/allocate.h"
#include "core/errors.h"

namespace vistrel {
namespace {

constexpr size_t SYMBOL_BUCKETS = 256;

struct Symbol {
    std::string name;
    Definition value;
};

// List nodes stay where they are, so a pointer to a definition survives later additions.
std::vector<std::forward_list<Symbol>> symbol_table;

// Weights depend on position, so `ab` and `ba` part: 168045 gives bucket 109, and 167747 gives 67.
// From the sixth character the weights repeat.
size_t hash_name(std::string_view name) {
    constexpr size_t MULTIPLIERS[] = {712, 1010, 387, 5, 291};
    size_t hash = 1;
    for (size_t i = 0; i < name.size(); ++i) {
        hash += static_cast<unsigned char>(name[i]) * MULTIPLIERS[i % std::size(MULTIPLIERS)];
    }
    return hash % SYMBOL_BUCKETS;
}

// Compares names exactly; folding to lower case is the lexer's work.
Definition* find_definition(std::string_view name) {
    for (Symbol& symbol : symbol_table[hash_name(name)]) {
        if (symbol.name == name) return &symbol.value;
    }
    return nullptr;
}

template <SymbolKind kind>
const auto& named(const std::string& name, const char* kind_name) {
    // `get_if` gives null for a null pointer as well as for another kind, so one test covers both.
    const auto* value = std::get_if<kind>(find_definition(name));
    if (value == nullptr) fatal(stderr, "FATAL: %s '%s' not found in symbol table\n", kind_name, name.c_str());
    return *value;
}

}  // namespace

void allocate_symbol_table() {
    allocating([] { symbol_table.resize(SYMBOL_BUCKETS); }, [] { fatal(stdout, "Failed to allocate symbol table\n"); });
}

void delete_all_symbols() { symbol_table.clear(); }

void add_symbol(const std::string& name, Definition definition) {
    // Overwritten in place, so a pointer to the definition now sees the new meaning.
    if (Definition* earlier = find_definition(name)) {
        warn(stdout, "Duplicate name, overloading: '%s'\n", name.c_str());
        *earlier = std::move(definition);
        return;
    }
    allocating(
        [&] {
            symbol_table[hash_name(name)].push_front({name, std::move(definition)});
        },
        [&] { fatal(ExitStatus::BadInput, stdout, "Failed to allocate space for symbol: '%s'\n", name.c_str()); });
}

const Definition* lookup_symbol(std::string_view name) { return find_definition(name); }

// An object is passed through `Copy_Object`, since modifiers change an object in place; a texture
// is handed out as a shared pointer.
ObjectPtr copy_named_object(const std::string& name) { return Copy_Object(*named<SYM_OBJECT>(name, "Object")); }
SurfaceSpec copy_named_surface(const std::string& name) { return named<SYM_SURFACE>(name, "Surface"); }
TexturePtr share_named_texture(const std::string& name) { return named<SYM_TEXTURE>(name, "Texture"); }
Expr copy_named_expression(const std::string& name) { return named<SYM_EXPRESSION>(name, "Expression"); }
Transform copy_named_transform(const std::string& name) { return named<SYM_TRANSFORM>(name, "Transform"); }

}  // namespace vistrel
