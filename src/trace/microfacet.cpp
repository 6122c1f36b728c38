#include "trace/microfacet.h"

#include <limits>
#include <numbers>

#include "core/numbers.h"

namespace vistrel {
namespace {

using std::numbers::ln2;

constexpr double MICROFACET_INFINITE = std::numeric_limits<float>::max();

// The power at which the cosine of the angle is one half.
double setup_blinn_microfacet(double angle) {
    if (angle >= PI / 2) return 0;
    const double cosine = std::cos(angle);
    return angle <= 0 || cosine == 1 ? MICROFACET_INFINITE : -ln2 / std::log(cosine);
}

// Phong measures from the mirror direction, which turns twice as fast as the half vector.
double setup_phong_microfacet(double angle) { return setup_blinn_microfacet(2 * angle); }

double setup_gaussian_microfacet(double angle) { return angle <= 0 ? MICROFACET_INFINITE : std::sqrt(ln2) / angle; }

double setup_reitz_microfacet(double angle) {
    if (angle <= 0) return 0;
    const double cos_squared = square(std::cos(angle));
    return (cos_squared - 1) / (cos_squared - std::numbers::sqrt2);
}

double setup_cook_microfacet(double angle) {
    if (angle <= 0) return 0;
    if (angle >= PI / 2) return MICROFACET_INFINITE;
    return -square(std::tan(angle)) / std::log(square(square(std::cos(angle))) / 2);
}

// The distributions, by the cosine between the normal and the half vector.

double cosine_power(double cosine, double power) { return std::pow(cosine, power); }

double gaussian(double cosine, double sharpness) { return std::exp(-square(std::acos(cosine) * sharpness)); }

double reitz(double cosine, double roughness) {
    if (roughness == 0) return cosine == 1 ? 1 : 0;
    return square(roughness / (square(cosine) * (roughness - 1) + 1));
}

double cook(double cosine, double roughness) {
    const double cos_squared = square(cosine);
    const double spread = 4 * PI * roughness * square(cos_squared);
    return spread == 0 ? 0 : std::exp((cos_squared - 1) / (cos_squared * roughness)) / spread;
}

// Rounding can carry a cosine past 1, where an arc cosine or a huge power would go wild.
template <double (*distribution)(double, double)>
double at_cosine(double cosine, double parameter) {
    return cosine < 0 ? 0 : distribution(std::min(cosine, 1.0), parameter);
}

template <double (*distribution)(double, double)>
double at_half_vector(const Vector& normal, const Vector& to_light, const Vector& to_viewer, double parameter) {
    return at_cosine<distribution>(dot(normal, compute_half_vector(to_viewer, to_light)), parameter);
}

}  // namespace

double eval_phong_microfacet(const Vector& normal, const Vector& to_light, const Vector& to_viewer, double parameter) {
    return at_cosine<cosine_power>(dot(reflect_vector(to_viewer, normal), to_light), parameter);
}

const Microfacet PHONG_MICROFACET{setup_phong_microfacet, eval_phong_microfacet};
const Microfacet BLINN_MICROFACET{setup_blinn_microfacet, at_half_vector<cosine_power>};
const Microfacet GAUSSIAN_MICROFACET{setup_gaussian_microfacet, at_half_vector<gaussian>};
const Microfacet REITZ_MICROFACET{setup_reitz_microfacet, at_half_vector<reitz>};
const Microfacet COOK_MICROFACET{setup_cook_microfacet, at_half_vector<cook>};

}  // namespace vistrel
