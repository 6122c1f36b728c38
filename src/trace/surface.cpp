/*
 * Evaluates the expressions of a surface specification and gathers the results into the plain
 * numbers that shading reads. generate_surface takes the items one by one through small helpers
 * that share one rule: a missing item gives its fallback, and one of the wrong kind prints a
 * complaint and gives the fallback too. Nothing here stops the program for a bad item. The context
 * is handed on to the evaluator as it comes, and the plain textures pass null.
 */
#include "trace/surface.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "expr/print.h"

namespace vistrel {
namespace {

// Works as scalar_item does with a fallback of 0, but prints the offending expression as well.
double transmission_item(const EvalContext* context, const Expr& item) {
    if (!item) return 0;
    if (const auto scale = eval_scalar(context, *item)) return *scale;
    warn(stdout, "Bad Kt scale in generate_surface\n");
    print_expression(*item);
    warn(stdout, "\n");
    return 0;
}

}  // namespace

Vector color_item(const EvalContext* context, const Expr& item, const Vector& absent, const char* complaint) {
    if (!item) return absent;
    if (const auto color = eval_vector(context, *item)) return *color;
    warn(stdout, "%s", complaint);
    return absent;
}

double scalar_item(const EvalContext* context, const Expr& item, double absent, const char* complaint) {
    if (!item) return absent;
    if (const auto scalar = eval_scalar(context, *item)) return *scalar;
    warn(stdout, "%s", complaint);
    return absent;
}

double microfacet_item(const EvalContext* context, const SurfaceSpec& spec, const char* complaint) {
    constexpr double DEFAULT_DEGREES = 10;
    // The angle is written in degrees and handed over in radians: the default 10 becomes about
    // 0.175.
    return spec.microfacet->setup(scalar_item(context, spec.microfacet_angle, DEFAULT_DEGREES, complaint) * PI / 180);
}

// The order of the items shows in the messages, and in the random numbers that they may draw.
Surface generate_surface(const EvalContext* context, const SurfaceSpec& spec) {
    // Evaluated first because each component without a colour of its own falls back to it. If the
    // scene gives neither, the component is white.
    const Vector base = color_item(context, spec.color, splat(1), "Bad vector in generate_surface\n");
    Surface s;
    s.ambient_color = color_item(context, spec.ambient.color, base, "Bad Ka vector in generate_surface\n");
    // With no scales given, ambient 0.1 and diffuse 0.9 add up to 1 and the other components are
    // 0, which makes a matte surface.
    s.ambient = scalar_item(context, spec.ambient.scale, 0.1, "Bad Ka scale in generate_surface\n");
    s.diffuse_color = color_item(context, spec.diffuse.color, base, "Bad Kd vector in generate_surface\n");
    s.diffuse = scalar_item(context, spec.diffuse.scale, 0.9, "Bad scale in generate_surface\n");
    s.specular_color = color_item(context, spec.specular.color, base, "Bad Ks vector in generate_surface\n");
    s.specular = scalar_item(context, spec.specular.scale, 0, "Bad Ks scale in generate_surface\n");
    s.reflect_color = color_item(context, spec.reflection.color, base, "Bad vector in generate_surface\n");
    s.reflection = scalar_item(context, spec.reflection.scale, 0, "Bad Kr scale in generate_surface\n");
    s.transmit_color = color_item(context, spec.transmission.color, base, "Bad Kt vector in generate_surface\n");
    s.transmission = transmission_item(context, spec.transmission.scale);
    s.ior = scalar_item(context, spec.ior, 1, "Bad ior in generate_surface\n");
    // The function and its parameter must come from the same distribution, since `setup` prepares
    // the number that `eval` is later given. The pointer must not be null.
    s.microfacet_fn = spec.microfacet->eval;
    s.microfacet_param = microfacet_item(context, spec, "Bad specular angle in generate_surface\n");
    return s;
}

}  // namespace vistrel
