#pragma once

#include <cstddef>
#include <vector>

#include "geometry/Line.h"

namespace orlek {

// A stroke cut into more lines than this relates its own lines only where
// they touch: relating every pair grows with the square of the stroke and
// froze the window for minutes on a long stroke at the finest tolerances.
inline constexpr std::size_t allPairsStrokeLimit = 256;

// For each line of a stroke, the positions of the later lines it touches, in
// ascending order: the next line, and every line with an endpoint closer
// than `tolerance` (Euclidean) to one of its endpoints. Costs about the
// number of lines plus the number of such pairs.
std::vector<std::vector<std::size_t>> laterTouchingLines(const std::vector<Line*>& lines,
                                                         double tolerance);

}  // namespace orlek
