#pragma once

#include <string>

#include "geometry/Constraint.h"
#include "geometry/Drawing.h"

namespace orlek {

// What the JSON file says besides the drawing's own lists.
struct DrawingView {
    int canvasWidth = 0;
    int canvasHeight = 0;
    bool constraintsShown = true;
};

// The drawing as JSON: lines in drawing order (serial id, endpoints, colour,
// width, label, selected) and constraints in registration order (serial id,
// kind, the serial ids of their lines, and for a joint its connection type).
std::string drawingJson(const Drawing& drawing, const DrawingView& view);

// The name the JSON gives a kind of constraint ("connection", "parallel",
// "equalLength", "horizontal", "vertical").
const char* constraintKindName(ConstraintKind kind);

}  // namespace orlek
