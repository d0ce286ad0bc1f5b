#pragma once

#include <optional>
#include <vector>

#include "graphics/Point.h"

namespace orlek {

// The refined reading of a hand-drawn stroke that goes round a figure: the
// corners of a closed polygon, side i running from corner i to corner i + 1
// and the last side back to corner 0. Side 0 is the side the stroke began on.
struct ClosedFigure {
    std::vector<Point> corners;
};

// Fixed constants of the refinement (pixels, degrees, fractions of the
// figure's size). The method is described in stroke/README.md.
struct FigureRefinementLimits {
    static constexpr double hookLength = 15.0;      // pixels: longest end piece taken for a hook
    static constexpr double hookShare = 0.5;        // hook: at most this share of its neighbour
    static constexpr double closingShare = 0.25;    // ends this near, in figure sizes, close it
    static constexpr double closingMinimum = 12.0;  // pixels: the closing distance at least
    static constexpr double collinearDegrees =
        25.0;                                   // neighbouring pieces this near one direction merge
    static constexpr double cornerShare = 0.5;  // corner piece: below this share of both neighbours
    static constexpr double cornerLength = 50.0;  // pixels: longest piece taken for a round corner
    static constexpr double cornerReach = 1.5;    // sides must cross within this many piece lengths
    static constexpr double squareCornerShare =
        1.0;  // a piece this long may round a right angle ...
    static constexpr double squareCornerLength = 30.0;    // pixels: ... when shorter than this ...
    static constexpr double squareCornerDegrees = 110.0;  // ... of at most this turn ...
    static constexpr double squareCornerReach =
        0.75;  // ... crossing this near, in piece lengths ...
    static constexpr double cornerEvenness =
        0.35;  // ... turning at least this share as much at one end
    static constexpr double endTrimShare = 0.12;  // side ends left out of the fit, per end
    // A figure of an even number of sides whose sides lie, on average by
    // length, within squareMeanDegrees of one frame of right angles, and
    // each within squareWorstDegrees of it, is drawn in that frame: its
    // angles become right angles. The frame turns onto the axes when within
    // squareAxisDegrees of them.
    static constexpr double squareMeanDegrees = 8.0;
    static constexpr double squareWorstDegrees = 22.0;
    static constexpr double squareAxisDegrees = 10.0;
    // The pieces agree on a frame when their directions, folded four times
    // over and weighted by squared length, add up to at least this share of
    // their weight; a piece off it, shorter than this share of its shorter
    // neighbour (both lie on it, a right angle apart), is their round corner.
    static constexpr double frameAgreement = 0.5;
    static constexpr double frameCornerShare = 1.5;
};

// Reads the polyline the segmenter made of `points` (its corners, in stroke
// order, each a point of the stroke) as a closed figure: hooks at either end
// dropped, round corners and pieces of one side joined, sides refitted to
// their points, squared when the figure as a whole is square (see the
// limits), and made to meet where their lines cross. Empty when the
// stroke does not end near its start or has too few pieces to go round a
// figure; such a stroke is meant open and keeps the segmenter's lines.
std::optional<ClosedFigure> refineClosedFigure(const std::vector<Point>& points,
                                               const std::vector<Point>& polyline);

}  // namespace orlek
