#pragma once

#include <string>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/DrawingList.h"
#include "geometry/Line.h"

namespace orlek {

class Scene;

// Soundness checks of the drawing's structure, for tests, fuzzers and soak
// runs. Each returns one readable sentence per fault, empty when all is well.
// They never dereference a pointer before finding it among the live objects,
// so a dangling reference is reported instead of being followed.

// The two lists on their own: every constraint refers only to lines of the
// drawing and is listed exactly once by each of its lines, every line lists
// only constraints of the drawing that involve it, serial ids are unique.
std::vector<std::string> drawingViolations(const DrawingList<Line>& lines,
                                           const DrawingList<Constraint>& constraints);

// What must hold between two scene operations, besides drawingViolations:
// the walks' scratch marks are clear, the scene's working lists are empty
// and the line it remembers as dragged last is part of the drawing.
std::vector<std::string> restingSceneViolations(const Scene& scene, const DrawingList<Line>& lines,
                                                const DrawingList<Constraint>& constraints);

}  // namespace orlek
