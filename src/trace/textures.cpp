/*
 * Makes the textures that hold a surface of their own and evaluates them. A plain texture turns
 * its specification into a surface once, when it is made, and later just hands that out; a special
 * one keeps the specification and evaluates it at each point, where it may also replace the
 * normal. Each maker pairs an evaluator with the type of data it stores, and the two must match,
 * because the evaluator reads the data back by that type.
 */
#include "trace/textures.h"

#include "core/allocate.h"
#include "core/errors.h"
#include "expr/print.h"

namespace vistrel {
namespace {

Surface eval_plain_texture(const Texture& texture, SurfacePoint& /*at*/) { return data_of<Surface>(texture); }

// The result has unit length. A normal of the wrong kind ends the program, so `fatal` must not
// return: there is no value to give after it.
Vector eval_normal(const EvalContext& context, const ExprNode& normal) {
    if (const auto replacement = eval_vector(&context, normal)) return normalized(*replacement);
    warn(stdout, "Bad normal vector in eval_surface\nFunction was: ");
    print_expression(normal);
    const Vector& p = context.P;
    const Vector& n = context.N;
    fatal(stdout, "\nPosition was <%g, %g, %g>, Normal <%g, %g, %g>\n", p.x, p.y, p.z, n.x, n.y, n.z);
}

Surface eval_surface(const Texture& texture, SurfacePoint& at) {
    const auto& spec = data_of<SurfaceSpec>(texture);
    const EvalContext context{.P = at.local, .W = at.world, .N = at.normal, .I = at.incident};
    // Written into the caller's point, from which Shade takes the normal for its lighting.
    if (spec.normal) at.normal = eval_normal(context, *spec.normal);
    return generate_surface(&context, spec);
}

}  // namespace

Texture make_plain_texture(const SurfaceSpec& spec) {
    // The null context means that there is no point yet, so the items cannot depend on position.
    return {.kind = TEX_PLAIN, .eval = eval_plain_texture, .data = share(generate_surface(nullptr, spec), [] {
                                                               fatal(stdout, "Failed to allocate a surface\n");
                                                           })};
}

Texture make_special_texture(SurfaceSpec spec) {
    return {.kind = TEX_SPECIAL, .eval = eval_surface, .data = share(std::move(spec), [] {
                                                           fatal(stdout, "Failed to allocate a special surface\n");
                                                       })};
}

void transform_texture(Texture& texture, const Transform& transform) {
    // The old transform is replaced and not altered in place, so any other holder of it is
    // unaffected.
    texture.transform = share(texture.transform ? compose_transform(*texture.transform, transform) : transform,
                              [] { report_parse_error("Failed to allocate a transform\n"); });
}

}  // namespace vistrel
