#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Point.h"
#include "stroke/LeastSquaresSums.h"

namespace orlek {

// The points of a range grouped by the lattice lines of a rational slope p/q
// near the fitted lines': w = p dx - q dy is constant along each. Against a
// line dy = m dx + b a point's residual m dx - dy + b is (m - p/q) dx + w/q
// + b, linear in dx along a group, so once a group is sorted by dx its points
// below and above the line are a prefix and a suffix, found by binary search.
// A digital straight line of slope p/q has only q or q + 1 groups, where
// sorting by residual leaves a third or a half of its pixels on the line.
class LatticeRows {
  public:
    // The points are read, never copied; they must outlive this object.
    LatticeRows(const std::vector<Point>& points, std::int64_t originX, std::int64_t originY);

    // Groups [from, to) for lines of slopes near `m`, which move by about
    // `drift` from one question to the next.
    void rebuild(std::size_t from, std::size_t to, double m, double drift);
    // Takes in the points up to `to`.
    void extend(std::size_t to);
    bool covers(std::size_t from, std::size_t to) const {
        return built_ && from == from_ && to >= to_;
    }
    void forget() { built_ = false; }

    struct Answer {
        double sum;          // of |m dx - dy + b| over the range
        double error;        // bound on |sum - the exact sum|
        std::size_t groups;  // groups searched one by one
    };
    Answer sum(double m, double b) const;

    // Bound on |m dx| + |dy| + |b| over the range.
    double scale(double m, double b) const;

  private:
    struct Entry {
        std::int64_t w;
        std::int64_t dx;
    };
    // Entries sorted by (w, dx), with prefix sums of dx and dy in that order.
    struct Block {
        std::vector<Entry> sorted;
        std::vector<Int128> prefixX, prefixY;
    };
    struct Slope {
        std::int64_t p, q;
    };

    Slope pickSlope(std::size_t from, std::size_t to, double m, double drift) const;
    void insert(std::size_t position);
    void finishBlock(Block& block) const;
    void account(std::size_t position);

    const std::vector<Point>& points_;
    std::int64_t originX_;
    std::int64_t originY_;

    bool built_ = false;
    std::size_t from_ = 0;
    std::size_t to_ = 0;
    Slope slope_{0, 1};
    std::int64_t minDx_ = 0;
    std::int64_t maxDx_ = 0;
    std::int64_t maxAbsDy_ = 0;
    std::vector<Block> blocks_;  // largest first, sizes distinct powers of two
    std::size_t liveBlocks_ = 0;
    Block merged_;  // scratch of insert
};

}  // namespace orlek
