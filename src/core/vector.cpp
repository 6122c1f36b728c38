/*
 * Reports vectors too short to normalize, and measures angles about the y axis.
 */
#include "core/vector.h"

#include "core/errors.h"
#include "core/numbers.h"

namespace vistrel {

void report_bad_length(double squared_length) { warn(stdout, "Bad length: %g in VecNormalize\n", squared_length); }

double azimuth(const Vector& point, double radius) {
    if (point.z == 0) return point.x > 0 ? 0 : PI;
    // Rounding can carry the quotient just past 1, where acos gives NaN.
    const double angle = std::acos(std::clamp(point.x / radius, -1.0, 1.0));
    return point.z < 0 ? TWO_PI - angle : angle;
}

}  // namespace vistrel
