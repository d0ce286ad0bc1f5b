#pragma once

#include <cstdint>

#include "graphics/LineColor.h"
#include "graphics/Point.h"

namespace orlek {

class Line;
class Constraint;

// The interaction state of the sketch controller.
struct PenState {
    // What the gesture under way does; idle between gestures.
    enum class Mode : std::uint8_t { idle, drawing, dragging };

    Mode mode = Mode::idle;
    bool doubleClicked = false;  // while set, releases are ignored
    Point pressPoint;
    Point previousPoint;
    Point currentPoint;
    LineColor color;                           // pen colour for new lines and the selected line
    std::int32_t width = 1;                    // pen width 1..5
    Line* draggedLine = nullptr;               // picked by the current right press
    std::int32_t draggedEnd = 0;               // 0 whole line, 1 or 2 that endpoint
    Constraint* selectedConstraint = nullptr;  // picked by the current right press

    // A button is held: a gesture is in progress.
    bool pressed() const { return mode != Mode::idle; }
};

}  // namespace orlek
