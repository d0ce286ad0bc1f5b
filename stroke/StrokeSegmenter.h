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
#include "stroke/StrokePieces.h"

namespace orlek {

// Cuts a finished stroke into straight lines and hands them out oldest first.
// A stroke that fits one line well enough becomes that line; any other is cut
// at its corners. Its steps are StrokePieces and the free functions beside it
// (stroke/StrokePieces.h), which tests drive one at a time. Tolerances are
// read at the moment of use, so a change made in the tuner applies to the
// next stroke.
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
    // Lines queued and not yet taken; dropQueued throws them away.
    std::size_t queuedLines() const { return lineQueue_.size(); }
    void dropQueued() { lineQueue_ = LineQueue(); }
    // Where the refined mode is read, at every stroke; not owned, and it must
    // outlive the segmenter. Until set, the specified mode alone.
    void setSwitches(const RecognitionSwitches& switches) { switches_ = &switches; }

  private:
    // Cuts the stroke at its corners and queues one line per piece.
    void findComplexLines();
    void queuePieces(const CornerList& corners);
    // Refined mode: replaces the queued lines of a stroke that goes round a
    // figure by the sides of that closed figure. The first `earlier` lines of
    // the queue belong to an earlier stroke.
    void refineQueuedLines(std::size_t earlier);

    const RecognizerParameters& parameters_;
    const RecognitionSwitches* switches_;
    LineQueue lineQueue_;
    StrokePieces pieces_;
};

}  // namespace orlek
