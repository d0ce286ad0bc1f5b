#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Point.h"

namespace orlek {

// The pixels the pointer passed over between a press and its release, in
// order (repeats kept), with their inclusive bounding box.
class Stroke {
  public:
    // Adds one point at the end and widens the bounds.
    void append(Point point);
    // Adds the pixels of the run from `from` towards `to`: `from` included,
    // `to` excluded, nothing when they are equal.
    void appendSegment(Point from, Point to);

    // The point at index, or nullptr when index >= count().
    const Point* pointAt(std::uint32_t index) const;
    std::uint32_t count() const { return static_cast<std::uint32_t>(points_.size()); }
    const std::vector<Point>& points() const { return points_; }

    // All 0 while the stroke is empty.
    std::int32_t minX() const { return minX_; }
    std::int32_t minY() const { return minY_; }
    std::int32_t maxX() const { return maxX_; }
    std::int32_t maxY() const { return maxY_; }

  private:
    // Amortised growth: one resize per point would make long strokes quadratic.
    std::vector<Point> points_;
    std::int32_t minX_ = 0;
    std::int32_t minY_ = 0;
    std::int32_t maxX_ = 0;
    std::int32_t maxY_ = 0;
};

}  // namespace orlek
