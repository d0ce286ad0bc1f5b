#pragma once

#include <string>
#include <vector>

#include "geometry/Drawing.h"
#include "interaction/PenState.h"

namespace orlek {

class SketchController;

// Consistency of the gesture state with itself and with the drawing: a known
// mode, at most one picked object and only during a right-button gesture, picks that are still part
// of the drawing, at most one selected line, no selected constraint outside a right-button gesture.
// One sentence per fault, empty when sound; never follows a dangling pick.
std::vector<std::string> penViolations(const PenState& pen, const Drawing& drawing);

// Everything that must hold between two events handled by the controller:
// the drawing's structure, the resting scene and the pen state, and no
// revision left due once the drag is over. Reads only (the controller hands
// out its scene through a non-const accessor).
std::vector<std::string> controllerViolations(SketchController& controller);

}  // namespace orlek
