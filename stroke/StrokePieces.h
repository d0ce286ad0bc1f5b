#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "geometry/Line.h"
#include "graphics/Point.h"
#include "stroke/Stroke.h"

namespace orlek {

class FarthestFromChord;
class MergeRanges;

// Candidate corners of a stroke, in stroke order; copies of stroke points.
using CornerList = std::list<Point>;

// A stroke's points and the tests the phases of a cut make on its pieces: a
// piece runs from one corner's position among the points to the next's.
class StrokePieces {
  public:
    StrokePieces() = default;
    // Copies the stroke's points.
    explicit StrokePieces(const Stroke& stroke);

    const std::vector<Point>& points() const { return points_; }
    // Largest |coordinate| among the points: picks the faster exact arithmetic.
    std::int64_t coordinateBound() const { return coordinateBound_; }

    // Candidate corners: the ends and the inner points on the bounding box,
    // with runs of equal y, then of equal x, thinned to their two ends.
    CornerList extremePoints() const;
    // The first position at or after `start` whose point equals `point`;
    // points().size() when there is none.
    std::size_t findPointNode(std::size_t start, Point point) const;
    // The piece test over the points from `from` (included) to `to`
    // (excluded). Split mode tests them against the chord and, when they lie
    // too far from it, inserts their farthest point before `position` and
    // returns false. Merge mode fits one line through them and removes
    // `position` (true) when they lie close enough to it.
    bool getPointPos(CornerList& corners, CornerList::iterator position, std::size_t from,
                     std::size_t to, float tolerance, bool mergeMode) const;

    // The split test; `cut`, when given, receives the position of the
    // inserted corner; `hulls`, when given, answers for points() faster than
    // a walk.
    bool splitTest(CornerList& corners, CornerList::iterator position, std::size_t from,
                   std::size_t to, float tolerance, std::size_t* cut = nullptr,
                   const FarthestFromChord* hulls = nullptr) const;
    // The merge test; `ranges`, when given, answers for points() faster than
    // a walk.
    bool mergeTest(CornerList& corners, CornerList::iterator position, std::size_t from,
                   std::size_t to, float tolerance, MergeRanges* ranges = nullptr) const;

  private:
    std::vector<Point> points_;
    std::int64_t coordinateBound_ = 0;
};

// Where the merge phase's mean distances came from: an index over the
// range, the index's lattice groups, and walks after all where the index's
// answer was too close to call.
struct MergeAnswerCounts {
    std::size_t indexed = 0;
    std::size_t byLattice = 0;
    std::size_t fallbacks = 0;
};

// The phases of a cut, in order, on the corners of `pieces`.
void splitPieces(const StrokePieces& pieces, CornerList& corners, float tolerance);
void mergePieces(const StrokePieces& pieces, CornerList& corners, float tolerance,
                 MergeAnswerCounts* counts = nullptr);
// Removes corners at which the path goes on nearly straight.
void removeStraightCorners(CornerList& corners);
// Drops pieces shorter than 5 pixels with their end corner.
void removeShortPieces(CornerList& corners);

// The whole stroke as one line when the mean distance of its points from
// their least-squares line is below `tolerance`; otherwise nullptr.
std::unique_ptr<Line> fitStraightLine(const Stroke& stroke, float tolerance);

}  // namespace orlek
