// Marble, wood, bumps and ripples: position, plus turbulence, through a wave, into a colour map.
#include <cmath>

#include "core/allocate.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "expr/noise.h"
#include "trace/textures.h"

namespace vistrel {
namespace {

// Scenes choose these by number.
enum PositionFunction { NOWHERE, LOCAL_X, WORLD_X, FROM_Z_AXIS, WRAPPED_X, WRAPPED_XY, WRAPPED_XYZ };
// The order of the names fixes the numbers that scenes use. `choice_item` is given the last name
// of each enumeration as its upper limit, so a name added at the end must also replace the one
// passed there.
enum LookupFunction { STRAIGHT, SAWTOOTH, COSINE, SINE };
enum NormalModifier { SMOOTH, BUMPS, RIPPLES, DENTS };

// Worked out once from the scene's specification, then only read each time a point is shaded.
struct NoiseData {
    PositionFunction position_fn;
    double position_scale;
    double turbulence;
    int octaves;
    LookupFunction lookup_fn;
    ColorMap color_map;
    Vector color;  // where the map has no entry

    NormalModifier normal_fn;
    double frequency;  // also the number of octaves of bumps and dents
    double phase;
    double bump_scale;

    Surface surface;  // all but what the colour map decides
    // Set when the scene gives no transmission colour of its own; light passing through is then
    // tinted by the colour found at each point.
    bool transmit_follows_color;
};

// The item is evaluated without a surface point, and one that yields no number is a parse error.
// The last line relies on `report_parse_error` not returning, since `number` is empty then.
double number_item(const Expr& item, double absent, const char* complaint) {
    const auto number = item ? eval_scalar(nullptr, *item) : absent;
    if (!number) report_parse_error("%s", complaint);
    return *number;
}

// The range is tested before the fraction is dropped.
double truncated_item(const Expr& item, double absent, Range range, const char* complaint) {
    const double number = number_item(item, absent, complaint);
    if (!range.holds(number)) report_parse_error("%s", complaint);
    return std::trunc(number);
}

int whole_item(const Expr& item, double absent, Range range, const char* complaint) {
    return truncate_clamped(truncated_item(item, absent, range, complaint), MIN_SHORT, MAX_SHORT);
}

// An absent item chooses the entry numbered 0. The cast needs enumerations that count up from 0
// without gaps. With SINE, number 3, as the last, 2.7 becomes COSINE but 3.5 is refused.
template <typename Choice>
Choice choice_item(const Expr& item, Choice last, const char* complaint) {
    return static_cast<Choice>(whole_item(item, 0, {0, static_cast<double>(last)}, complaint));
}

// The items are taken in the order in which their faults are to be reported.
NoiseData generate_noise_surface(SurfaceSpec spec) {
    // A frequency must be above 0; a phase and a bump scale may be any finite number.
    constexpr double LARGEST = std::numeric_limits<double>::max();
    constexpr Range FINITE{-LARGEST, LARGEST};
    // The smallest double above 0 as the lower limit shuts out 0 itself.
    constexpr Range POSITIVE{std::numeric_limits<double>::denorm_min(), LARGEST};
    NoiseData data{};
    Surface& surface = data.surface;
    // This must be read before the specular and transmission colours, which fall back on it.
    data.color = color_item(nullptr, spec.color, splat(1), "Bad vector in generate_surface\n");
    surface.ambient = number_item(spec.ambient.scale, 0, "Bad Ka scale in generate_noise_surface\n");
    surface.diffuse = number_item(spec.diffuse.scale, 0, "Bad Kd scale in generate_noise_surface\n");
    data.position_scale = number_item(spec.position_scale, 1, "Bad position scaling value generate_noise_surface\n");
    data.lookup_fn = choice_item(spec.lookup_fn, SINE, "Bad lookup function generate_noise_surface\n");
    data.normal_fn = choice_item(spec.normal, DENTS, "Bad normal modifier function generate_noise_surface\n");
    data.octaves =
        octave_count(whole_item(spec.octaves, 1, POSITIVE_SHORT, "Bad Octaves value in generate_noise_surface\n"));
    data.frequency = truncated_item(spec.frequency, 1, POSITIVE, "Bad Frequency value in generate_noise_surface\n");
    data.phase = truncated_item(spec.phase, 0, FINITE, "Bad Phase value in generate_noise_surface\n");
    data.bump_scale = truncated_item(spec.bump_scale, 1, FINITE, "Bad Bump_scale value in generate_noise_surface\n");
    data.position_fn =
        choice_item(spec.position_fn, WRAPPED_XYZ, "Bad position modifier function in generate_noise_surface\n");
    surface.reflection = number_item(spec.reflection.scale, 0, "Bad Kr scale in generate_noise_surface\n");
    surface.specular_color =
        color_item(nullptr, spec.specular.color, data.color, "Bad Ks vector in generate_noise_surface\n");
    surface.specular = number_item(spec.specular.scale, 0, "Bad Ks scale in generate_noise_surface\n");
    data.transmit_follows_color = !spec.transmission.color;
    surface.transmit_color =
        color_item(nullptr, spec.transmission.color, data.color, "Bad Kt vector in generate_noise_surface\n");
    surface.transmission = number_item(spec.transmission.scale, 0, "Bad Kt scale in generate_noise_surface\n");
    data.turbulence = number_item(spec.turbulence, 0, "Bad Turbulence value generate_noise_surface\n");
    surface.ior = scalar_item(nullptr, spec.ior, 1, "Bad ior in generate_noise_surface\n");
    surface.microfacet_fn = spec.microfacet->eval;
    surface.microfacet_param = microfacet_item(nullptr, spec, "Bad specular angle in generate_noise_surface\n");
    // The map is moved out of this function's own copy of the specification, so nothing below may
    // read it from there.
    data.color_map = std::move(spec.color_map);
    return data;
}

// Gives the one number that the pattern varies with. The remainder keeps the sign of its argument,
// so an x of 2.75 wraps to 0.75 but -1.25 to -0.25. NOWHERE gives 0, which leaves the pattern to
// turbulence alone.
double position_value(PositionFunction function, const SurfacePoint& at) {
    const auto [x, y, z] = at.local;
    switch (function) {
        case LOCAL_X: return x;
        case WORLD_X: return at.world.x;
        // Equal values lie on cylinders about the z axis, as the rings of wood do: x = 3 and y = 4
        // give 5 at any z.
        case FROM_Z_AXIS: return std::sqrt(x * x + y * y);
        case WRAPPED_X: return std::fmod(x, 1.0);
        case WRAPPED_XY: return std::fmod(x * y, 1.0);
        case WRAPPED_XYZ: return std::fmod(x * y * z, 1.0);
        case NOWHERE: break;
    }
    return 0;
}

// Turns the value into a key for the colour map. Sine and cosine are moved from the range -1 to 1
// into 0 to 1, so a value of 0 gives 0.5 by sine and 1 by cosine. STRAIGHT passes the value on as
// it is, whatever its size.
double lookup_key(LookupFunction function, double value) {
    switch (function) {
        case SAWTOOTH: return (compute_sawtooth(value) + 1) / 2;
        case COSINE: return (std::cos(value) + 1) / 2;
        case SINE: return (std::sin(value) + 1) / 2;
        case STRAIGHT: break;
    }
    return value;
}

Vector modify_normal(const NoiseData& data, const Vector& point, const Vector& normal) {
    if (data.normal_fn == SMOOTH) return normal;
    if (data.normal_fn == RIPPLES) return apply_ripples(point, normal, data.frequency, data.phase, data.bump_scale);
    const int octaves = octave_count(data.frequency);
    const Vector bump = data.bump_scale * noise_vector(point, octaves);
    // Dents multiply the bump by a second noise value at the same point, so their depth varies
    // from place to place, while bumps use the vector as it is. The sum no longer has unit length
    // and must be normalized.
    return normalized(normal + (data.normal_fn == DENTS ? noise_octaves(point, octaves) * bump : bump));
}

Surface eval_noise_texture(const Texture& texture, SurfacePoint& at) {
    const auto& data = data_of<NoiseData>(texture);
    // The new normal is written into the caller's point, so it outlasts this call. The colour
    // below depends on positions alone and is not affected.
    at.normal = modify_normal(data, at.local, at.normal);

    // Turbulence is added after the scaling and is not scaled with the position. Without it, a
    // local x of 0.5 at scale 4 gives 2, and SINE turns that into a key of about 0.95.
    double value = position_value(data.position_fn, at) * data.position_scale;
    if (data.turbulence != 0) value += data.turbulence * noise_octaves(at.local, data.octaves);
    const auto mapped = lookup_color_map(data.color_map, lookup_key(data.lookup_fn, value));
    const Vector color = mapped ? mapped->color : data.color;

    // A copy, because the texture's data serves every point and the colours set below belong to
    // this one.
    Surface surface = data.surface;
    surface.ambient_color = surface.diffuse_color = surface.reflect_color = color;
    // The alpha of a map entry replaces the transmission scale from the scene, which holds only
    // where the map has no entry.
    if (mapped) surface.transmission = mapped->alpha;
    // Where the map has no entry, the plain colour also replaces a transmission colour given by
    // the scene.
    if (!mapped || data.transmit_follows_color) surface.transmit_color = color;
    return surface;
}

}  // namespace

Texture make_noise_texture(SurfaceSpec spec) {
    return {.kind = TEX_NOISE, .eval = eval_noise_texture, .data = share(generate_noise_surface(std::move(spec)), [] {
                                                               fatal(stdout, "Failed to allocate a special surface\n");
                                                           })};
}

}  // namespace vistrel
