#pragma once

#include <string_view>

#include "graphics/LineColor.h"
#include "graphics/Point.h"

namespace orlek {

// The few drawing verbs every draw() uses. Implemented over the toolkit's
// device context in app/, by RecordingPainter in tests, and by the SVG
// writer of the replay tool. Foreground, width and clip stay set until
// changed.
class Painter {
  public:
    virtual ~Painter() = default;

    virtual void setForeground(LineColor color) = 0;
    virtual void setLineWidth(int width) = 0;
    virtual void drawLine(Point from, Point to) = 0;
    virtual void drawRectangle(int x, int y, int width, int height) = 0;
    virtual void fillRectangle(int x, int y, int width, int height) = 0;
    // Angles in the toolkit's units of 1/64 degree.
    virtual void drawArc(int x, int y, int width, int height, int startAngle, int extent) = 0;
    virtual void drawPoint(Point p) = 0;
    // Text in the current foreground, its baseline starting at `baseline`.
    virtual void drawText(Point baseline, std::string_view text) = 0;
    // From now on only pixels inside the rectangle change, until the clip is
    // set again or cleared. What lands inside is exactly what would land
    // there without the clip.
    virtual void setClipRectangle(int x, int y, int width, int height) = 0;
    virtual void clearClipRectangle() = 0;
};

}  // namespace orlek
