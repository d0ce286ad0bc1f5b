#pragma once

#include <cstdint>

#include "graphics/LineColor.h"
#include "graphics/Point.h"

namespace orlek {

class Line;
class Constraint;

// The interaction state of the sketch controller.
struct PenState {
    enum Mode : std::uint8_t { idle = 0, drawing = 1, dragging = 2 };

    bool pressed = false;  // a gesture is in progress; false exactly when mode is idle
    std::uint8_t mode = idle;
    bool doubleClicked = false;  // while set, releases are ignored
    Point pressPoint;
    Point previousPoint;
    Point currentPoint;
    LineColor color;                           // pen colour for new lines and the selected line
    std::int32_t width = 1;                    // pen width 1..5
    Line* draggedLine = nullptr;               // picked by the current right press
    std::int32_t draggedEnd = 0;               // 0 whole line, 1 or 2 that endpoint
    Constraint* selectedConstraint = nullptr;  // picked by the current right press
};

}  // namespace orlek
