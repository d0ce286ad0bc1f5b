#include "geometry/SegmentWalk.h"

#include <algorithm>

#include "geometry/Measures.h"

namespace orlek {

std::uint32_t walkDistance(Point from, Point to, Point q) {
    std::uint32_t best = chebyshevDistance(from, q);
    const SegmentWalk walk(from, to);
    if (walk.count() == 0 || best == 0) return best;
    // A pixel at major offset |m - q.major| >= best cannot beat best.
    const std::int64_t qMajor = walk.alongY() ? q.y : q.x;
    const std::int64_t a = walk.indexAtMajor(qMajor - static_cast<std::int64_t>(best));
    const std::int64_t b = walk.indexAtMajor(qMajor + static_cast<std::int64_t>(best));
    const std::int64_t lo = std::max<std::int64_t>(0, std::min(a, b));
    const std::int64_t hi = std::min<std::int64_t>(walk.count() - 1, std::max(a, b));
    for (std::int64_t k = lo; k <= hi; ++k) {
        const std::uint32_t d = chebyshevDistance(walk.pixel(k), q);
        if (d < best) best = d;
    }
    return best;
}

}  // namespace orlek

namespace orlek {

bool walkIsWithin(Point from, Point to, Point q, std::uint32_t limit) {
    if (chebyshevDistance(from, q) <= limit) return true;
    const SegmentWalk walk(from, to);
    if (walk.count() == 0) return false;
    const std::int64_t qMajor = walk.alongY() ? q.y : q.x;
    const std::int64_t a = walk.indexAtMajor(qMajor - static_cast<std::int64_t>(limit));
    const std::int64_t b = walk.indexAtMajor(qMajor + static_cast<std::int64_t>(limit));
    const std::int64_t lo = std::max<std::int64_t>(0, std::min(a, b));
    const std::int64_t hi = std::min<std::int64_t>(walk.count() - 1, std::max(a, b));
    for (std::int64_t k = lo; k <= hi; ++k) {
        if (chebyshevDistance(walk.pixel(k), q) <= limit) return true;
    }
    return false;
}

}  // namespace orlek
