#pragma once

#include "geometry/Line.h"
#include "scene/LineAdjustments.h"

namespace orlek {

// The relations the refined mode looks for beyond the specified ones, as
// tests of two lines and as moves of the newer one. The older line never
// changes. Angles are within straightTolerance, distances within
// jointTolerance (scene/Relations.h).

// Two joined lines (an end of one within the joint tolerance of an end of
// the other) meeting at nearly a right angle.
bool looksPerpendicular(const Line& older, const Line& newer);
// The newer line continues the older one across a gap: nearly the same
// direction, its nearer end within the joint tolerance of the older line's
// extension beyond one end, further than the joint tolerance from that end
// and no further than its own length, and its other end further still.
bool looksCollinear(const Line& older, const Line& newer);
// An end of the newer line lies within the joint tolerance of the older
// line's interior, further than the joint tolerance from its ends, and the
// lines are not nearly parallel (a T).
bool looksPointOnLine(const Line& older, const Line& newer);

// Turns the newer line about its kept end (its midpoint when both are free)
// to stand at a right angle to the older, keeping its length.
void makePerpendicular(const Line& older, Line& newer, AdjustMode mode);
// Puts a free newer line onto the older line's extension, each end moved
// straight across to it; a line held at an end stays.
void makeCollinear(const Line& older, Line& newer, AdjustMode mode);
// Brings the newer line's end nearest the older line onto it: the whole line
// when both ends are free, that end alone when the other is held; nothing
// when that end is itself held.
void placeEndOnLine(const Line& older, Line& newer, AdjustMode mode);

}  // namespace orlek
