#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Point.h"
#include "stroke/LeastSquaresSums.h"

namespace orlek {

// The split test at a tolerance of 0 or less accepts a piece only when all
// its points lie on the chord, and otherwise cuts at the first point farthest
// from it. That needs only the largest |a x + b y + c| over the piece and
// where it first occurs, which the convex hulls of the stroke's pieces give
// without walking the piece: a linear function is largest at a hull vertex.
// Walking instead costs the square of the stroke's length on a long straight
// stretch, where every cut falls near the start of what is left.
//
// The hulls sit in a balanced tree over the stroke's positions; a question
// costs O(log^2 n), building O(n log n).
class FarthestFromChord {
  public:
    // The points are read, never copied; they must outlive this object.
    explicit FarthestFromChord(const std::vector<Point>& points);

    // The first position in [from, to) whose |a x + b y + c| is largest, and
    // `from` when every point gives 0 (or the range is empty). Exact for any
    // int32 coordinates and |a|, |b| below 2^33.
    std::size_t farthest(std::size_t from, std::size_t to, std::int64_t a, std::int64_t b,
                         Int128 c) const;

  private:
    struct Node {
        std::size_t from = 0;
        std::size_t to = 0;
        // Hull vertices in hull_: the lower and upper chains, each from the
        // leftmost (lowest) to the rightmost (highest) point.
        std::size_t lowerBegin = 0;
        std::size_t lowerEnd = 0;
        std::size_t upperBegin = 0;
        std::size_t upperEnd = 0;
        int left = -1;  // children, -1 for a leaf
        int right = -1;
    };
    struct Chord {
        std::int64_t a;
        std::int64_t b;
        Int128 c;
    };

    int build(std::size_t from, std::size_t to);
    void setHull(Node& node, std::vector<Point>& candidates);
    Int128 value(const Point& p, const Chord& chord) const;
    // Largest a x + b y over a chain of hull vertices.
    Int128 chainMax(std::size_t begin, std::size_t end, std::int64_t a, std::int64_t b) const;
    // Largest |a x + b y + c| over all points of the node.
    Int128 nodeMax(const Node& node, const Chord& chord) const;
    // The same over the node's positions within [from, to); -1 when none.
    Int128 best(int node, std::size_t from, std::size_t to, const Chord& chord) const;
    // The first of the node's positions within [from, to) whose value is
    // `target`; `to` when none.
    std::size_t firstAt(int node, std::size_t from, std::size_t to, const Chord& chord,
                        Int128 target) const;

    const std::vector<Point>& points_;
    std::vector<Node> nodes_;
    std::vector<Point> hull_;
    int root_ = -1;
};

}  // namespace orlek
