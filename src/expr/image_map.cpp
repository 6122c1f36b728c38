/*
 * Gives a point a colour in two ways. The map functions project it to u and v, and
 * lookup_image_color turns those into a pixel and reads its colour. compute_color_wheel needs no
 * picture and works from the direction about the y axis alone.
 */
#include "expr/image_map.h"

#include "core/errors.h"
#include "core/numbers.h"

namespace vistrel {
namespace {

bool is_outside(double coordinate) { return coordinate < 0 || coordinate > 1; }

// Coordinates beyond the picture repeat it: with a size of 100, 1.25 becomes 0.25 and gives pixel
// 25, and -0.25 becomes 0.75 and gives pixel 75.
int pixel_index(double coordinate, int size) {
    if (coordinate < 0) {
        coordinate = 1 - std::fmod(-coordinate, 1.0);
    } else if (coordinate > 1) {
        coordinate = std::fmod(coordinate, 1.0);
    }
    // A coordinate of exactly 1 is not wrapped and would give the index `size`, so the clamp
    // brings it back to the last pixel.
    return truncate_clamped(coordinate * size, 0, size - 1);
}

// The half of the wheel on the side of +z.
Vector hue_towards_green(double angle) {
    // A little over a third of pi, so the last branch stays just under 1 at half a turn.
    constexpr double SECTOR = 1.0472;
    if (angle < SECTOR) return {1, angle / SECTOR, 0};
    if (angle < 2 * SECTOR) return {(2 * SECTOR - angle) / SECTOR, 1, 0};
    return {0, 1, (angle - 2 * SECTOR) / SECTOR};
}

}  // namespace

PicturePoint map_planar(const Vector& point) { return {point.x, point.z}; }

PicturePoint map_cylindrical(const Vector& point) {
    const double radius = distance_from_y_axis(point);
    if (radius == 0) return {0, 0};
    return {azimuth(point, radius) / TWO_PI, point.y};
}

PicturePoint map_spherical(const Vector& point) {
    constexpr double AT_CENTER = 1e-6;
    const double distance = length(point);
    if (distance < AT_CENTER) {
        warn(stderr, "Bad point: <%g, %g, %g>, dist = %g in spherical map\n", point.x, point.y, point.z, distance);
        return {0, 0};
    }
    const Vector direction = point / distance;
    const double radius = distance_from_y_axis(direction);
    // The half is added to the latitude, not to v. That puts the equator at v = 0.159, and scenes are tuned to it.
    return {radius == 0 ? 0 : azimuth(direction, radius) / TWO_PI, (std::asin(direction.y) + 0.5) / PI};
}

Vector lookup_image_color(const Picture& picture, PicturePoint at, bool tile) {
    if (!tile && (is_outside(at.u) || is_outside(at.v))) return {};
    return color_at(picture, pixel_index(at.u, picture.width), pixel_index(at.v, picture.height));
}

Vector compute_color_wheel(const Vector& point) {
    constexpr double ON_AXIS = 1e-6;
    if (std::abs(point.z) < ON_AXIS) return point.x <= -ON_AXIS ? Vector{0, 1, 1} : Vector{1, 0, 0};
    const Vector hue = std::abs(point.x) < ON_AXIS
                           ? Vector{0.5, 1, 0}
                           : hue_towards_green(std::acos(point.x / distance_from_y_axis(point)));
    // Swapping green and blue mirrors the half wheel onto the side of -z.
    return point.z > 0 ? hue : Vector{hue.x, hue.z, hue.y};
}

}  // namespace vistrel
