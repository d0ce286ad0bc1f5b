#pragma once

#include <string>
#include <vector>

#include "graphics/Painter.h"

namespace orlek {

// Remembers every call as a short readable line, for tests:
//   "fg 255,0,0"  "width 2"  "line 0,0 10,0"  "rect -3,-3 6x6"
//   "fill 0,0 800x600"  "arc 92,92 16x16 0 23040"  "point 3,4"  "text 40,25 abc"
//   "clip 0,0 64x64"  "noclip"
class RecordingPainter : public Painter {
  public:
    void setForeground(LineColor color) override;
    void setLineWidth(int width) override;
    void drawLine(Point from, Point to) override;
    void drawRectangle(int x, int y, int width, int height) override;
    void fillRectangle(int x, int y, int width, int height) override;
    void drawArc(int x, int y, int width, int height, int startAngle, int extent) override;
    void drawPoint(Point p) override;
    void drawText(Point baseline, std::string_view text) override;
    void setClipRectangle(int x, int y, int width, int height) override;
    void clearClipRectangle() override;

    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

  private:
    std::vector<std::string> calls_;
};

}  // namespace orlek
