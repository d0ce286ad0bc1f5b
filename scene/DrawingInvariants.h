#pragma once

#include <string>
#include <vector>

#include "geometry/Drawing.h"

namespace orlek {

class Scene;

// Soundness checks of the drawing's structure, for tests, fuzzers and soak
// runs. Each returns one readable sentence per fault, empty when all is well.
// They never dereference a pointer before finding it among the live objects,
// so a dangling reference is reported instead of being followed.

// The drawing on its own: every constraint refers only to lines of the
// drawing and is listed exactly once by each of its lines, every line lists
// only constraints of the drawing that involve it, in the drawing's order,
// serial ids are unique and
// none is above the serial counter, the count of invalid marks is right.
std::vector<std::string> drawingViolations(const Drawing& drawing);

// What must hold between two scene operations, besides drawingViolations:
// the walks' scratch marks are clear, the scene's working lists are empty
// and the line it remembers as dragged last is part of the drawing.
std::vector<std::string> restingSceneViolations(const Scene& scene, const Drawing& drawing);

}  // namespace orlek
