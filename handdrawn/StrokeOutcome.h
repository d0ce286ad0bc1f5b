#pragma once

#include <vector>

#include "graphics/Point.h"
#include "handdrawn/HandDrawnStrokes.h"
#include "stroke/RecognitionSwitches.h"

namespace orlek {

// What became of one drawn stroke on an empty canvas, after segmentation,
// recognition and beautification, as the window would leave it.
struct StrokeOutcome {
    struct Segment {
        Point p1;
        Point p2;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    std::vector<Segment> lines;
    // Every line joined to the next by a connection and the last to the
    // first, with the joined endpoints in one place.
    bool closedFigure = false;
    // Every line exactly horizontal or vertical.
    bool allAxis = false;
    // A closed figure of four lines or more whose every corner is a right
    // angle, within rightAngleSlack degrees (endpoints are whole pixels).
    bool rightAngles = false;
    static constexpr double rightAngleSlack = 2.0;
};

// Runs the stroke through a fresh segmenter and scene with default
// tolerances and the given switches. Trace lines go wherever the current
// sink sends them.
StrokeOutcome recognizeDrawnStroke(const std::vector<Point>& positions,
                                   const RecognitionSwitches& switches);

// The stroke met what its drawer meant: the right number of lines (any for
// an arc) and, for a figure, closed.
bool meetsIntent(const DrawnStroke& drawn, const StrokeOutcome& outcome);

}  // namespace orlek
