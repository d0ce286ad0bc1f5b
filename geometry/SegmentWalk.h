#pragma once

#include <cstdint>
#include <cstdlib>

#include "graphics/Point.h"

namespace orlek {

// The integer walk from `from` towards `to` in 16.16 fixed point: |major|
// pixels, `from` first, `to` never visited. The slope truncates toward zero
// but the accumulator is floored, so runs toward negative minor values leave
// the starting row at once. Strokes record these pixels; lines and parallel
// markers measure hit distances against them.
class SegmentWalk {
  public:
    SegmentWalk(Point from, Point to) : from_(from) {
        const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
        const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
        alongY_ = std::llabs(dy) > std::llabs(dx);
        const std::int64_t major = alongY_ ? dy : dx;
        const std::int64_t minor = alongY_ ? dx : dy;
        count_ = std::llabs(major);
        step_ = major < 0 ? -1 : 1;
        // 64 bits: minor * 65536 overflows 32 bits beyond 32,767 pixels.
        slope_ = count_ == 0 ? 0 : (minor * 65536) / count_;
    }

    // Number of pixels the walk visits.
    std::int64_t count() const { return count_; }
    bool alongY() const { return alongY_; }

    // The k-th pixel, 0 <= k < count().
    Point pixel(std::int64_t k) const {
        const std::int64_t major = k * step_;
        const std::int64_t minor = (k * slope_) >> 16;  // arithmetic: floors
        if (alongY_) {
            return Point{static_cast<std::int32_t>(from_.x + minor),
                         static_cast<std::int32_t>(from_.y + major)};
        }
        return Point{static_cast<std::int32_t>(from_.x + major),
                     static_cast<std::int32_t>(from_.y + minor)};
    }

    // The walk index whose major coordinate equals `major` (may be outside
    // 0..count()-1).
    std::int64_t indexAtMajor(std::int64_t major) const {
        const std::int64_t start = alongY_ ? from_.y : from_.x;
        return (major - start) * step_;
    }

    template <class Visit>
    void forEach(Visit&& visit) const {
        for (std::int64_t k = 0; k < count_; ++k) visit(pixel(k));
    }

  private:
    Point from_;
    bool alongY_ = false;
    std::int64_t count_ = 0;
    std::int64_t step_ = 1;
    std::int64_t slope_ = 0;
};

// Smallest Chebyshev distance from q to `from` and the pixels of the walk
// from `from` to `to`. Only walk pixels whose major coordinate is closer to
// q than the best so far can improve it, so the walk is searched in that
// window rather than end to end.
std::uint32_t walkDistance(Point from, Point to, Point q);

// walkDistance(from, to, q) <= limit, looking only at the pixels that can
// be that close.
bool walkIsWithin(Point from, Point to, Point q, std::uint32_t limit);

}  // namespace orlek
