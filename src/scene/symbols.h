// The names that a scene defines. They last until the end of the frame.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/object.h"
#include "expr/node.h"
#include "trace/surface.h"

namespace vistrel {

enum SymbolKind { SYM_STRING, SYM_OBJECT, SYM_SURFACE, SYM_TEXTURE, SYM_EXPRESSION, SYM_TRANSFORM };

// In the order of `SymbolKind`.
using Definition = std::variant<std::string, ObjectPtr, SurfaceSpec, TexturePtr, Expr, Transform>;

void allocate_symbol_table();
void delete_all_symbols();

// A name that is defined already takes the new meaning, with a warning.
void add_symbol(const std::string& name, Definition definition);

// Null for a name that is not defined.
const Definition* lookup_symbol(std::string_view name);

// Fatal when the name has been given another kind of meaning since it was read.
ObjectPtr copy_named_object(const std::string& name);
SurfaceSpec copy_named_surface(const std::string& name);
TexturePtr share_named_texture(const std::string& name);
Expr copy_named_expression(const std::string& name);
Transform copy_named_transform(const std::string& name);

}  // namespace vistrel
