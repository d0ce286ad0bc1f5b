/*
 * Answers which point of a range lies farthest from a chord through a binary tree over stroke
 * positions, where each node keeps the convex hull of its points. Building goes bottom-up and
 * appends every hull to one shared array, which queries then only read. A query descends the tree
 * twice: first for the largest absolute value, then left to right for the first position that
 * reaches it. The second descent compares for equality, which works because all values are exact
 * integers.
 */
#include "stroke/FarthestFromChord.h"

#include <algorithm>
#include <tuple>

namespace orlek {

namespace {

// Pieces this short are walked: cheaper than their hulls.
constexpr std::size_t leafSize = 32;

bool leftOf(const Point& a, const Point& b) {
    return std::tie(a.x, a.y) < std::tie(b.x, b.y);
}

// The turn a -> b -> c: positive counter-clockwise (y up), 0 when collinear.
Int128 turn(const Point& a, const Point& b, const Point& c) {
    // Differences of int32 coordinates can need 33 bits and their products more than 64, so one
    // factor is widened before multiplying.
    return Int128{std::int64_t{b.x} - a.x} * (std::int64_t{c.y} - a.y) -
           Int128{std::int64_t{b.y} - a.y} * (std::int64_t{c.x} - a.x);
}

Int128 absolute(Int128 v) {
    return v < 0 ? -v : v;
}

}  // namespace

FarthestFromChord::FarthestFromChord(const std::vector<Point>& points) : points_(points) {
    if (!points_.empty()) root_ = build(0, points_.size());
}

int FarthestFromChord::build(std::size_t from, std::size_t to) {
    const int index = static_cast<int>(nodes_.size());
    // The node is reached by index from here on, since the recursive calls grow nodes_ and may
    // move its elements.
    nodes_.push_back({});
    nodes_[index].from = from;
    nodes_[index].to = to;
    std::vector<Point> candidates;
    if (to - from <= leafSize) {
        candidates.assign(points_.begin() + static_cast<std::ptrdiff_t>(from),
                          points_.begin() + static_cast<std::ptrdiff_t>(to));
    } else {
        const std::size_t middle = from + (to - from) / 2;
        const int left = build(from, middle);
        const int right = build(middle, to);
        nodes_[index].left = left;
        nodes_[index].right = right;
        // The hull of the whole is the hull of its parts' hull vertices.
        for (const int child : {left, right}) {
            const Node& node = nodes_[child];
            // A node's two chains lie back to back, so one span copies both. The vertices are
            // copied because setHull appends to hull_, and the children keep theirs for later
            // queries.
            candidates.insert(candidates.end(),
                              hull_.begin() + static_cast<std::ptrdiff_t>(node.lowerBegin),
                              hull_.begin() + static_cast<std::ptrdiff_t>(node.upperEnd));
        }
    }
    setHull(nodes_[index], candidates);
    return index;
}

void FarthestFromChord::setHull(Node& node, std::vector<Point>& candidates) {
    std::sort(candidates.begin(), candidates.end(), leftOf);
    // The end vertices of a child's hull sit in both its chains and so arrive twice.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    // Monotone chains; collinear points are left out, which changes no maximum.
    node.lowerBegin = hull_.size();
    for (const Point& p : candidates) {
        // The size guard keeps the popping inside this chain, away from the hulls of other nodes.
        // For (0,0), (1,1), (2,0) the turn is -2: the lower chain drops (1,1), the upper one keeps
        // it.
        while (hull_.size() >= node.lowerBegin + 2 &&
               turn(hull_[hull_.size() - 2], hull_.back(), p) <= 0) {
            hull_.pop_back();
        }
        hull_.push_back(p);
    }
    node.lowerEnd = hull_.size();
    node.upperBegin = hull_.size();
    for (const Point& p : candidates) {
        while (hull_.size() >= node.upperBegin + 2 &&
               turn(hull_[hull_.size() - 2], hull_.back(), p) >= 0) {
            hull_.pop_back();
        }
        hull_.push_back(p);
    }
    node.upperEnd = hull_.size();
}

Int128 FarthestFromChord::value(const Point& p, const Chord& chord) const {
    return absolute(Int128{chord.a} * p.x + Int128{chord.b} * p.y + chord.c);
}

Int128 FarthestFromChord::chainMax(std::size_t begin, std::size_t end, std::int64_t a,
                                   std::int64_t b) const {
    const auto f = [&](std::size_t k) { return Int128{a} * hull_[k].x + Int128{b} * hull_[k].y; };
    // Along a chain the edges turn one way through less than half a turn, so
    // f rises then falls, or falls then rises: the first edge along which it
    // stops rising ends at the peak, or the largest value is at an end.
    std::size_t low = begin;
    std::size_t high = end - 1;
    // Values 1, 4, 6, 2 narrow to the 6. For a valley such as 5, 3, 1, 4 the search may stop
    // anywhere, and the ends supply the 5.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (f(middle + 1) <= f(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return std::max({f(begin), f(end - 1), f(low)});
}

Int128 FarthestFromChord::nodeMax(const Node& node, const Chord& chord) const {
    const Int128 highest = std::max(chainMax(node.lowerBegin, node.lowerEnd, chord.a, chord.b),
                                    chainMax(node.upperBegin, node.upperEnd, chord.a, chord.b));
    // The minimum is the negated maximum of the negated function. Both extremes matter: with
    // highest 3, lowest -7 and c = -1 the candidates are 2 and 8.
    const Int128 lowest = -std::max(chainMax(node.lowerBegin, node.lowerEnd, -chord.a, -chord.b),
                                    chainMax(node.upperBegin, node.upperEnd, -chord.a, -chord.b));
    return std::max(absolute(highest + chord.c), absolute(lowest + chord.c));
}

Int128 FarthestFromChord::best(int index, std::size_t from, std::size_t to,
                               const Chord& chord) const {
    const Node& node = nodes_[index];
    // -1 lies below every absolute value, so a node outside the range never wins the maximum.
    if (to <= node.from || node.to <= from) return -1;
    if (from <= node.from && node.to <= to) return nodeMax(node, chord);
    if (node.left < 0) {
        Int128 largest = -1;
        for (std::size_t i = std::max(from, node.from); i < std::min(to, node.to); ++i) {
            largest = std::max(largest, value(points_[i], chord));
        }
        return largest;
    }
    return std::max(best(node.left, from, to, chord), best(node.right, from, to, chord));
}

std::size_t FarthestFromChord::firstAt(int index, std::size_t from, std::size_t to,
                                       const Chord& chord, Int128 target) const {
    const Node& node = nodes_[index];
    if (to <= node.from || node.to <= from) return to;
    // The target is the maximum over the range, so a covered node that falls short of it can be
    // skipped whole.
    if (from <= node.from && node.to <= to && nodeMax(node, chord) < target) return to;
    if (node.left < 0) {
        for (std::size_t i = std::max(from, node.from); i < std::min(to, node.to); ++i) {
            if (value(points_[i], chord) == target) return i;
        }
        return to;
    }
    // Left before right makes the earliest of equal maxima win; `to` can mark a miss because it
    // lies outside the range.
    const std::size_t found = firstAt(node.left, from, to, chord, target);
    return found != to ? found : firstAt(node.right, from, to, chord, target);
}

std::size_t FarthestFromChord::farthest(std::size_t from, std::size_t to, std::int64_t a,
                                        std::int64_t b, Int128 c) const {
    to = std::min(to, points_.size());
    if (from >= to || root_ < 0) return from;
    const Chord chord{a, b, c};
    const Int128 largest = best(root_, from, to, chord);
    // Zero means every point is on the chord. splitTest chooses c so that the value at `from` is
    // 0, hence it can read a returned `from` as acceptance.
    if (largest <= 0) return from;
    const std::size_t found = firstAt(root_, from, to, chord, largest);
    return found != to ? found : from;
}

}  // namespace orlek
