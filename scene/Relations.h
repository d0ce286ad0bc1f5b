#pragma once

#include <cstdint>

#include "geometry/Constraint.h"
#include "geometry/Drawing.h"
#include "geometry/Line.h"

namespace orlek {

// The recogniser's fixed tolerances; the tuner's parameters do not reach them.
inline constexpr double jointTolerance = 10.0;        // pixels, Euclidean, endpoint to endpoint
inline constexpr double straightTolerance = 10.0;     // degrees off the axis
inline constexpr double parallelTolerance = 20.0;     // pixels, lengths and connectors
inline constexpr double parallelAngleLimit = 30.0;    // degrees, folded difference
inline constexpr double equalLengthTolerance = 20.0;  // pixels, one line against others
inline constexpr double strokeEqualLengthTolerance = 30.0;  // pixels, within one stroke

// The pair tests of recognition. Each takes its tolerance, and none looks at
// anything but the lines (and the trace, where a test writes a line).

// 0, or the connection code 1..4 of the first endpoint pair closer than the
// tolerance (A1 with B1, A1 with B2, A2 with B1, A2 with B2); traces the pair.
std::int32_t findConnection(const Line& lineA, const Line& lineB, double tolerance);
// Traces the angle.
bool isNearlyHorizontal(const Line& line, double tolerance);
bool isNearlyVertical(const Line& line, double tolerance);
bool similarLength(const Line& lineA, const Line& lineB, double tolerance);
// Directions within parallelAngleLimit, lengths within the tolerance, and the
// connectors between matching endpoints of equal length within it. A pair
// that passes the first two tests uses up two serial ids of `serialIds`,
// those of the connectors, as it always has.
bool looksParallel(const Line& lineA, const Line& lineB, double tolerance, Drawing& serialIds);

bool hasConstraintOfKind(const Line& line, ConstraintKind kind);

}  // namespace orlek
