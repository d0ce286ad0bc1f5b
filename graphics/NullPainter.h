#pragma once

#include <string_view>

#include "graphics/Painter.h"

namespace orlek {

// Throws every drawing call away: for canvases nobody looks at (replays,
// benchmarks, headless runs), which still pay for the drawing logic.
class NullPainter : public Painter {
  public:
    void setForeground(LineColor) override {}
    void setLineWidth(int) override {}
    void drawLine(Point, Point) override {}
    void drawRectangle(int, int, int, int) override {}
    void fillRectangle(int, int, int, int) override {}
    void drawArc(int, int, int, int, int, int) override {}
    void drawPoint(Point) override {}
    void drawText(Point, std::string_view) override {}
    void setClipRectangle(int, int, int, int) override {}
    void clearClipRectangle() override {}
};

}  // namespace orlek
