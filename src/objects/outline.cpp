#include "objects/outline.h"

#include <algorithm>
#include <functional>

#include "core/bounds.h"
#include "core/numbers.h"

namespace vistrel {

// It turns one way only, and goes up and down only once, unlike a star.
bool is_convex(std::span<const Vector> outline) {
    bool turns_left = false;
    bool turns_right = false;
    int reversals = 0;
    Vector previous{};
    double rise = 0;
    // One edge more than there are, so that the turn from the last to the first is seen.
    for (size_t i = 0; i <= outline.size(); ++i) {
        const Vector edge = outline[(i + 1) % outline.size()] - outline[i % outline.size()];
        if (edge == Vector{}) continue;
        turns_left |= cross(previous, edge).z > 0;
        turns_right |= cross(previous, edge).z < 0;
        if (rise * edge.y < 0) ++reversals;
        if (edge.y != 0) rise = edge.y;
        previous = edge;
    }
    return !(turns_left && turns_right) && reversals <= 2;
}

Vector OutlineCutter::Edge::at(double y) const {
    Vector point = y >= high.y ? high : low + (high - low) * ((y - low.y) / (high.y - low.y));
    point.y = y;
    return point;
}

void OutlineCutter::start(std::span<const Vector> outline) {
    // Edges that cross each other end a band, but a tangle may not make more bands than this.
    constexpr double MAX_CROSSINGS = 4096;
    waiting_.clear();
    crossing_.clear();
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto [low, high] = std::ranges::minmax(outline[i], outline[(i + 1) % outline.size()], {}, &Vector::y);
        if (low.y < high.y) waiting_.push_back({low, high});
    }
    std::ranges::sort(waiting_, std::greater{}, [](const Edge& edge) { return edge.low.y; });
    const BoundingBox box = box_of_points(outline);
    y_ = box.corner.y;
    thinnest_band_ = box.extent.y / MAX_CROSSINGS;
}

// At the next vertex, or where two neighbouring edges change places.
double OutlineCutter::band_end() const {
    double vertex = INFINITE;
    if (!waiting_.empty()) vertex = waiting_.back().low.y;
    for (const Edge& edge : crossing_) vertex = std::min(vertex, edge.high.y);

    double end = vertex;
    for (size_t i = 1; i < crossing_.size(); ++i) {
        const double gap = crossing_[i].at(y_).x - crossing_[i - 1].at(y_).x;
        const double overlap = crossing_[i - 1].at(vertex).x - crossing_[i].at(vertex).x;
        if (overlap <= 0) continue;
        const double meeting = y_ + std::max(thinnest_band_, (vertex - y_) * gap / (gap + overlap));
        if (meeting > y_) end = std::min(end, meeting);
    }
    return end;
}

bool OutlineCutter::next_band() {
    std::erase_if(crossing_, [&](const Edge& edge) { return edge.high.y <= y_; });
    for (; !waiting_.empty() && waiting_.back().low.y <= y_; waiting_.pop_back()) crossing_.push_back(waiting_.back());
    if (crossing_.empty()) return false;

    // A little way into the band, where edges that start from one point have parted.
    const double just_above = y_ + thinnest_band_ / 1024;
    std::ranges::sort(crossing_, {}, [&](const Edge& edge) { return edge.at(just_above).x; });

    const double end = band_end();
    pieces_.clear();
    for (size_t i = 1; i < crossing_.size(); i += 2) {
        const Edge& left = crossing_[i - 1];
        const Edge& right = crossing_[i];
        pieces_.push_back({left.at(y_), left.at(end), right.at(end), right.at(y_)});
    }
    y_ = end;
    return true;
}

}  // namespace vistrel
