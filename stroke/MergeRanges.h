#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Point.h"
#include "stroke/LatticeRows.h"
#include "stroke/LeastSquaresSums.h"

namespace orlek {

// What the merge phase asks of a stroke's points, over and over for ranges
// that share their start and grow at the end: where a corner's point next
// occurs, the least-squares sums of a range and the mean distance of a range
// from a line. Asked the plain way, each answer walks the range, and a run of
// successful merges along a long straight stretch costs the square of its
// length. Here the sums come from prefix sums, occurrences from a sorted
// index, and mean distances from sums over the points on either side of the
// line, with the exact walk kept for when the fast answer could differ from
// it in the printed digits or the comparison.
class MergeRanges {
  public:
    // The points are read, never copied; they must outlive this object.
    // `coordinateBound` bounds |x| and |y| of the points and of the origin.
    MergeRanges(const std::vector<Point>& points, std::int64_t originX, std::int64_t originY,
                std::int64_t coordinateBound);

    // The first position at or after `start` whose point is `point`; the
    // number of points when there is none.
    std::size_t firstAtOrAfter(std::size_t start, Point point);
    // The least-squares sums of the points from `from` to `to` (excluded),
    // relative to the origin.
    LeastSquaresSums sums(std::size_t from, std::size_t to);

    // The mean of |m dx - dy + b| / norm over the points from `from` to `to`
    // (dx, dy relative to the origin), exactly as a walk that adds the terms
    // in order computes it, or close enough to it that it prints the same at
    // six significant digits and falls on the same side of `tolerance`.
    double meanDistance(std::size_t from, std::size_t to, double m, double b, double norm,
                        double tolerance);
    // The walk itself.
    double walkedMeanDistance(std::size_t from, std::size_t to, double m, double b,
                              double norm) const;

    // How many mean distances came from the index, and how many of those
    // needed the walk after all because they were too close to call.
    std::size_t indexedAnswers() const { return indexedAnswers_; }
    std::size_t walkedFallbacks() const { return fallbacks_; }
    // How many of the indexed answers came from the lattice groups.
    std::size_t latticeAnswers() const { return latticeAnswers_; }

  private:
    struct Residual {
        double value;          // against the reference line
        std::uint32_t offset;  // position - indexFrom_
    };
    // Residuals sorted by value, with prefix sums of dx and dy in that order.
    struct Block {
        std::vector<Residual> sorted;
        std::vector<Int128> prefixX, prefixY;
    };

    // Counts points walked by scans and sums; builds the tables once walking
    // has cost as much as building them.
    void spendWalking(std::size_t steps);
    void buildTables();
    // The sum of |r| from the index, with a bound on its distance from the
    // exact sum, and the index brought up to the range.
    void indexedSum(std::size_t from, std::size_t to, double m, double b, double& sum,
                    double& error);
    void rebuild(std::size_t from, std::size_t to, double m, double b);
    // The same from the lattice groups, rebuilt for the current slope when
    // too many groups lie near the line.
    void latticeSum(std::size_t from, std::size_t to, double m, double b, double drift, double& sum,
                    double& error);
    // Sorts one more point into the blocks: the blocks' sizes stay distinct
    // powers of two, as in a binary counter, so each point is merged again
    // only a logarithmic number of times.
    void insert(std::size_t position);
    Residual residualOf(std::size_t position) const;
    void finishBlock(Block& block) const;

    const std::vector<Point>& points_;
    std::int64_t originX_;
    std::int64_t originY_;
    std::int64_t coordinateBound_;

    // Built once scans and sums have walked the stroke several times over.
    bool tablesBuilt_ = false;
    std::size_t walked_ = 0;
    // Prefix sums of dx, dy, dx dy and dx^2: entry k covers points [0, k).
    std::vector<Int128> prefixX_, prefixY_, prefixXY_, prefixXX_;
    // (x, y, position) of every point, sorted.
    struct Occurrence {
        std::int32_t x, y;
        std::size_t position;
    };
    std::vector<Occurrence> occurrences_;

    // The index of the current run of merges: the points [indexFrom_,
    // indexTo_) by their residual against the reference line.
    bool indexed_ = false;
    std::size_t indexFrom_ = 0;
    std::size_t indexTo_ = 0;
    double referenceM_ = 0.0;
    double referenceB_ = 0.0;
    double referenceScale_ = 0.0;  // bound on |m dx| + |dy| + |b| of the reference
    std::int64_t minDx_ = 0;       // over [indexFrom_, indexTo_)
    std::int64_t maxDx_ = 0;
    std::int64_t maxAbsDy_ = 0;
    std::vector<Block> blocks_;  // largest first
    std::size_t liveBlocks_ = 0;
    Block merged_;  // scratch of insert

    std::size_t runFrom_ = static_cast<std::size_t>(-1);
    std::size_t runWalked_ = 0;  // points walked by the current run's tests
    std::size_t resorts_ = 0;    // in a row, in the current run
    std::size_t visitedSinceSort_ = 0;
    std::size_t groupsSinceSort_ = 0;
    // Where sorting by residual leaves too many points near the line, the
    // run goes on with the lattice groups.
    bool runIndexed_ = false;
    bool byLattice_ = false;
    LatticeRows lattice_;
    double previousM_ = 0.0;
    std::size_t indexedAnswers_ = 0;
    std::size_t fallbacks_ = 0;
    std::size_t latticeAnswers_ = 0;
};

// The mean of |m dx - dy + b| / norm over [first, last), the terms added in
// order: the merge test's measure as it has always been computed.
inline double walkMeanDistance(const Point* first, const Point* last, std::int64_t originX,
                               std::int64_t originY, double m, double b, double norm) {
    double distanceSum = 0.0;
    for (const Point* p = first; p != last; ++p) {
        const auto dx = static_cast<double>(p->x - originX);
        const auto dy = static_cast<double>(p->y - originY);
        distanceSum += std::fabs(m * dx - dy + b) / norm;
    }
    return distanceSum / static_cast<double>(last - first);
}

}  // namespace orlek
