#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/Point.h"

namespace orlek {

// 128 bits: coordinates may lie anywhere in int32, where 64-bit sums of
// squares overflow after four points and n * sum would overflow long before.
__extension__ typedef __int128 Int128;

// Below these bounds (|coordinate| and number of points) sums of products of
// coordinate differences fit 64 bits, which is several times faster; both
// ways the sums are exact, so the results are the same.
inline constexpr std::int64_t narrowCoordinateLimit = std::int64_t{1} << 20;
inline constexpr std::size_t narrowCountLimit = std::size_t{1} << 19;

inline bool fitsNarrowSums(std::int64_t coordinateBound, std::size_t count) {
    return coordinateBound <= narrowCoordinateLimit && count <= narrowCountLimit;
}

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

    // The sums over [first, last) relative to the origin. `coordinateBound`
    // bounds |x| and |y| of the points and of the origin.
    static LeastSquaresSums over(const Point* first, const Point* last, std::int64_t originX,
                                 std::int64_t originY, std::int64_t coordinateBound) {
        const auto n = static_cast<std::size_t>(last - first);
        return fitsNarrowSums(coordinateBound, n)
                   ? accumulate<std::int64_t>(first, last, originX, originY)
                   : accumulate<Int128>(first, last, originX, originY);
    }

    // n * sum(dx^2) == (sum dx)^2: all points share one x, or there are none,
    // and the slope is undefined.
    bool allShareOneX() const { return count * sumXX == sumX * sumX; }
    Int128 slopeNumerator() const { return count * sumXY - sumX * sumY; }
    Int128 slopeDenominator() const { return count * sumXX - sumX * sumX; }

  private:
    template <class Wide>
    static LeastSquaresSums accumulate(const Point* first, const Point* last, std::int64_t originX,
                                       std::int64_t originY) {
        Wide sx = 0, sy = 0, sxy = 0, sxx = 0;
        for (const Point* p = first; p != last; ++p) {
            const Wide dx = p->x - originX;
            const Wide dy = p->y - originY;
            sx += dx;
            sy += dy;
            sxy += dx * dy;
            sxx += dx * dx;
        }
        return {last - first, sx, sy, sxy, sxx};
    }
};

}  // namespace orlek
