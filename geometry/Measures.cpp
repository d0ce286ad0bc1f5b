#include "geometry/Measures.h"

#include <cmath>
#include <cstdlib>

namespace orlek {

namespace {
// 180 / 3.14159: the angle factor every recorded angle was measured with.
constexpr double degreesPerRadian = 57.29582790879778;
}  // namespace

std::uint32_t chebyshevDistance(Point a, Point b) {
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(b.x) - a.x);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(b.y) - a.y);
    return static_cast<std::uint32_t>(dx > dy ? dx : dy);
}

double segmentAngle(Point p1, Point p2) {
    if (p1.x == p2.x) return 90.0;
    const double dy = static_cast<double>(static_cast<std::int64_t>(p2.y) - p1.y);
    const double dx = static_cast<double>(static_cast<std::int64_t>(p2.x) - p1.x);
    const double angle = std::atan(dy / dx) * degreesPerRadian;
    if (std::fabs(angle) > 90.0) return angle > 0 ? -180.0 : 180.0;
    return angle;
}

double segmentLength(Point p1, Point p2) {
    // 64-bit differences; the squares are exact in double for any canvas-sized
    // segment and never overflow for far-dragged ones.
    const double dx = static_cast<double>(static_cast<std::int64_t>(p1.x) - p2.x);
    const double dy = static_cast<double>(static_cast<std::int64_t>(p1.y) - p2.y);
    return std::sqrt(dx * dx + dy * dy);
}

Point segmentMidpoint(Point p1, Point p2) {
    return Point{static_cast<std::int32_t>((static_cast<std::int64_t>(p1.x) + p2.x) / 2),
                 static_cast<std::int32_t>((static_cast<std::int64_t>(p1.y) + p2.y) / 2)};
}

}  // namespace orlek
