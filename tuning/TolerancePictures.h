#pragma once

#include "graphics/Painter.h"

namespace orlek {

// The tuner's two illustrations, drawn over a whole canvas of width w and
// height h. The tolerance is truncated to whole pixels, as the sliders only
// ever write whole numbers.

// Two lines that meet within the connection tolerance: the second is the
// first mirrored and moved `tolerance` pixels right, and a red circle of that
// radius surrounds the first line's upper end.
void drawConnectionPicture(Painter& painter, int w, int h, float tolerance);

// The cone of lines still taken for vertical: two red lines leaning
// `tolerance` pixels either way around a black vertical.
void drawAnglePicture(Painter& painter, int w, int h, float tolerance);

}  // namespace orlek
