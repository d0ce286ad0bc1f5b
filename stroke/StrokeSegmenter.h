#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "geometry/Line.h"
#include "graphics/Point.h"
#include "stroke/LineQueue.h"
#include "stroke/RecognitionSwitches.h"
#include "stroke/RecognizerParameters.h"
#include "stroke/Stroke.h"

namespace orlek {

class FarthestFromChord;
class MergeRanges;

// Candidate corners of a stroke, in stroke order; copies of stroke points.
using CornerList = std::list<Point>;

// Cuts a finished stroke into straight lines and hands them out oldest first.
// A stroke that fits one line well enough becomes that line; any other is cut
// at its corners (findComplexLines). Tolerances are read at the moment of use,
// so a change made in the tuner applies to the next stroke.
class StrokeSegmenter {
  public:
    explicit StrokeSegmenter(const RecognizerParameters& parameters);
    ~StrokeSegmenter();
    StrokeSegmenter(const StrokeSegmenter&) = delete;
    StrokeSegmenter& operator=(const StrokeSegmenter&) = delete;

    // Segments one stroke and queues its lines.
    void segment(const Stroke& stroke);
    // The oldest queued line, or nullptr when none is left. The caller owns it.
    std::unique_ptr<Line> nextLine();
    // Where the refined mode is read, at every stroke; not owned, and it must
    // outlive the segmenter. Until set, the specified mode alone.
    void setSwitches(const RecognitionSwitches& switches) { switches_ = &switches; }

    // The steps of segment, open so that tests can drive them one at a time.

    // Copies the stroke's points into strokePoints().
    void loadPoints(const Stroke& stroke);
    const std::vector<Point>& strokePoints() const { return strokePoints_; }

    // The whole stroke as one line when the mean distance of its points from
    // their least-squares line is below `tolerance`; otherwise nullptr.
    std::unique_ptr<Line> fitStraightLine(float tolerance, const Stroke& stroke);

    // Cuts strokePoints() at its corners and queues one line per piece.
    void findComplexLines();
    // Candidate corners: the ends and the inner points on the bounding box,
    // with runs of equal y, then of equal x, thinned to their two ends.
    CornerList extremePoints() const;
    // The first position at or after `start` whose point equals `point`;
    // strokePoints().size() when there is none.
    std::size_t findPointNode(std::size_t start, Point point) const;
    // The piece test over the points from `from` (included) to `to`
    // (excluded). Split mode tests them against the chord and, when they lie
    // too far from it, inserts their farthest point before `position` and
    // returns false. Merge mode fits one line through them and removes
    // `position` (true) when they lie close enough to it.
    bool getPointPos(CornerList& corners, CornerList::iterator position, std::size_t from,
                     std::size_t to, float tolerance, bool mergeMode) const;

    // The merge phase on corners of strokePoints() left by the split phase.
    void mergePieces(CornerList& corners) const;

  private:
    // `cut`, when given, receives the position of the inserted corner;
    // `hulls`, when given, answers for strokePoints() faster than a walk.
    bool splitTest(CornerList& corners, CornerList::iterator position, std::size_t from,
                   std::size_t to, float tolerance, std::size_t* cut = nullptr,
                   const FarthestFromChord* hulls = nullptr) const;
    // `ranges`, when given, answers for strokePoints() faster than a walk.
    bool mergeTest(CornerList& corners, CornerList::iterator position, std::size_t from,
                   std::size_t to, float tolerance, MergeRanges* ranges = nullptr) const;
    void splitPieces(CornerList& corners) const;
    void removeStraightCorners(CornerList& corners) const;
    void removeShortPieces(CornerList& corners) const;
    void queuePieces(const CornerList& corners);
    // Refined mode: replaces the queued lines of a stroke that goes round a
    // figure by the sides of that closed figure. The first `earlier` lines of
    // the queue belong to an earlier stroke.
    void refineQueuedLines(std::size_t earlier);

    const RecognizerParameters& parameters_;
    const RecognitionSwitches* switches_;
    LineQueue lineQueue_;
    std::vector<Point> strokePoints_;
    // Largest |coordinate| in strokePoints_: picks the faster exact arithmetic.
    std::int64_t coordinateBound_ = 0;
};

}  // namespace orlek
