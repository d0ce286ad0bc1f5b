#pragma once

#include <cstdint>

namespace orlek {

// 128 bits: coordinates may lie anywhere in int32, where 64-bit sums of
// squares overflow after four points and n * sum would overflow long before.
__extension__ typedef __int128 Int128;

// The integer sums of a least-squares fit dy = m * dx + b over points given
// relative to some origin. With |dx|, |dy| no more than a few hundred above
// 2^31 (int32 coordinates less an origin inside them) and fewer than 2^32
// points, every product below stays under 2^127, so the tests are exact.
struct LeastSquaresSums {
    Int128 count = 0;
    Int128 sumX = 0;
    Int128 sumY = 0;
    Int128 sumXY = 0;
    Int128 sumXX = 0;

    void add(std::int64_t dx, std::int64_t dy) {
        ++count;
        sumX += dx;
        sumY += dy;
        sumXY += static_cast<Int128>(dx) * dy;
        sumXX += static_cast<Int128>(dx) * dx;
    }

    // n * sum(dx^2) == (sum dx)^2: all points share one x, or there are none,
    // and the slope is undefined.
    bool allShareOneX() const { return count * sumXX == sumX * sumX; }
    Int128 slopeNumerator() const { return count * sumXY - sumX * sumY; }
    Int128 slopeDenominator() const { return count * sumXX - sumX * sumX; }
};

}  // namespace orlek
