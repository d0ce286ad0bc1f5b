#pragma once

#include <cstdint>

#include "geometry/Line.h"

namespace orlek {

// How an endpoint of a line is held by older lines.
enum class JointState : std::int32_t {
    free = 0,     // not joined to an older line
    pending = 1,  // joined to an older line by a connection not yet enforced
    fixed = 2,    // joined to an older line by an enforced connection
};

// Which endpoint of the newer line must stay while it is resized or turned.
enum class AdjustMode : std::int32_t {
    aroundMidpoint = 0,
    keepEndpoint1 = 1,
    keepEndpoint2 = 2,
};

// The moves beautification makes to one line. They read nothing but their
// arguments; the older line never changes.

// From the first connection, in registration order, that joins the endpoint
// to an older line.
JointState jointState(const Line& line, int endpoint);
// Moves `newer` so that its joint endpoint lands on the older line's;
// movingEnd 0 translates the whole line, 1 or 2 moves only that endpoint.
void connectLines(const Line& older, Line& newer, std::int32_t connectionType, int movingEnd);
void makeHorizontal(Line& line);
void makeVertical(Line& line);
void equalizeLength(const Line& older, Line& newer, AdjustMode mode);
void alignParallel(const Line& older, Line& newer, AdjustMode mode);

Point vectorBetween(Point from, Point to);
// Writes "T: x,y" to the trace.
void tracePoint(Point point);
// Halves go up: 2.5 gives 3, -2.5 gives -2. Clamped to the 32-bit range.
std::int32_t roundHalfUp(double x);

}  // namespace orlek
