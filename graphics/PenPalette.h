#pragma once

#include "graphics/LineColor.h"

namespace orlek {

// The eight colours of the pen palette, in the order of its buttons (row by
// row of two columns).
inline constexpr LineColor penPalette[] = {
    {0, 0, 0},     {127, 127, 127}, {255, 0, 0},   {255, 255, 0},
    {255, 0, 255}, {0, 255, 0},     {0, 255, 255}, {0, 0, 255},
};

// The pen widths offered, one button each, thinnest first.
inline constexpr int minPenWidth = 1;
inline constexpr int maxPenWidth = 5;
inline constexpr int penWidthCount = maxPenWidth - minPenWidth + 1;

}  // namespace orlek
