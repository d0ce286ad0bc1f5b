#pragma once

#include "geometry/ConstraintKinds.h"
#include "geometry/Drawing.h"
#include "graphics/LineColor.h"

namespace orlek {

// Everything needed to go on with a drawing exactly where it was left, as
// plain values: what a saved file holds. Tolerances are not part of it.
struct Document {
    static constexpr int defaultCanvasWidth = 800;
    static constexpr int defaultCanvasHeight = 600;

    int canvasWidth = defaultCanvasWidth;  // the canvas it was drawn on
    int canvasHeight = defaultCanvasHeight;
    LineColor penColor;
    int penWidth = 1;
    bool constraintsShown = true;
    // Lines, constraints and the serial counter. A joint's anchor is where
    // its first line's end is: the marker is drawn there before it is hit.
    DrawingState drawing;

    friend bool operator==(const Document&, const Document&) = default;
};

// True for the kinds that relate two lines.
inline bool isTwoLineKind(ConstraintKind kind) {
    const ConstraintKindRow* row = constraintKindRow(kind);
    return row != nullptr && row->lineCount == 2;
}

}  // namespace orlek
