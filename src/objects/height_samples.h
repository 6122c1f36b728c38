// Where the heights of a height field come from. Any fault ends the program.
#pragma once

#include <string>
#include <vector>

#include "expr/node.h"
#include "objects/shapes.h"

namespace vistrel {

// At least two rows along z, each of at least two finite heights along x.
struct HeightSamples {
    int x_size, z_size;
    std::vector<float> data = {};

    float at(int x, int z) const {
        return data[static_cast<size_t>(z) * static_cast<size_t>(x_size) + static_cast<size_t>(x)];
    }
};

// Row 0 is the file's first, whatever its origin.
HeightSamples read_heights(const std::string& file_name);

// The height is 0 wherever the expression gives no number that a float can hold.
HeightSamples sample_heights(int x_size, int z_size, const HeightRange& range, const ExprNode& height);

// The distance from each sample to the next, as a scale factor.
constexpr Vector sample_spacing(int x_size, int z_size, const HeightRange& range) {
    return {(range.x1 - range.x0) / (x_size - 1), 1, (range.z1 - range.z0) / (z_size - 1)};
}

}  // namespace vistrel
