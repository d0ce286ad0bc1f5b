#pragma once

#include <cstdint>

#include "graphics/Point.h"

namespace orlek {

// max(|dx|, |dy|): the distance of every hit test.
std::uint32_t chebyshevDistance(Point a, Point b);

// Degrees in screen orientation; 90 for equal x. Uses 180 / 3.14159, not
// 180 / pi, so a slope of 1 measures 45.000038.
double segmentAngle(Point p1, Point p2);

// Euclidean length from the integer coordinates.
double segmentLength(Point p1, Point p2);

// Integer halves, truncated toward zero.
Point segmentMidpoint(Point p1, Point p2);

}  // namespace orlek
