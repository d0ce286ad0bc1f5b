#include "geometry/SegmentWalk.h"

#include <algorithm>

#include "geometry/Measures.h"

namespace orlek {

namespace {

// The smallest of `best` and the distances from q to the walk pixels whose
// major coordinate lies within `radius` of q's: no other pixel can be
// closer than `radius`.
std::uint32_t nearestInWindow(const SegmentWalk& walk, Point q, std::uint32_t radius,
                              std::uint32_t best) {
    if (walk.count() == 0) return best;
    const std::int64_t qMajor = walk.alongY() ? q.y : q.x;
    const std::int64_t a = walk.indexAtMajor(qMajor - static_cast<std::int64_t>(radius));
    const std::int64_t b = walk.indexAtMajor(qMajor + static_cast<std::int64_t>(radius));
    const std::int64_t lo = std::max<std::int64_t>(0, std::min(a, b));
    const std::int64_t hi = std::min<std::int64_t>(walk.count() - 1, std::max(a, b));
    for (std::int64_t k = lo; k <= hi; ++k) {
        best = std::min(best, chebyshevDistance(walk.pixel(k), q));
    }
    return best;
}

}  // namespace

std::uint32_t walkDistance(Point from, Point to, Point q) {
    const std::uint32_t atStart = chebyshevDistance(from, q);
    if (atStart == 0) return 0;
    return nearestInWindow(SegmentWalk(from, to), q, atStart, atStart);
}

bool walkIsWithin(Point from, Point to, Point q, std::uint32_t limit) {
    if (chebyshevDistance(from, q) <= limit) return true;
    return nearestInWindow(SegmentWalk(from, to), q, limit, limit + 1) <= limit;
}

}  // namespace orlek
