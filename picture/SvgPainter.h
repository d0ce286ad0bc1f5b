#pragma once

#include <string>

#include "graphics/Painter.h"

namespace orlek {

// Paints into an SVG document, pixel for pixel as the canvas shows it: one
// user unit is one canvas pixel, and strokes run through pixel centres.
// The view box covers the canvas and everything drawn beyond its edges.
class SvgPainter : public Painter {
  public:
    SvgPainter(int canvasWidth, int canvasHeight);

    void setForeground(LineColor color) override;
    void setLineWidth(int width) override;
    void drawLine(Point from, Point to) override;
    void drawRectangle(int x, int y, int width, int height) override;
    void fillRectangle(int x, int y, int width, int height) override;
    void drawArc(int x, int y, int width, int height, int startAngle, int extent) override;
    void drawPoint(Point p) override;
    void drawText(Point baseline, std::string_view text) override;
    // A clip opens a group clipped to the rectangle, closed by the next clip
    // or at the end.
    void setClipRectangle(int x, int y, int width, int height) override;
    void clearClipRectangle() override;

    // The whole document on a white background.
    std::string document() const;

  private:
    // Widens the view box to hold the box from (x0, y0) to (x1, y1).
    void cover(double x0, double y0, double x1, double y1);
    std::string strokeAttributes() const;

    std::string body_;
    LineColor foreground_{};
    int lineWidth_ = 1;
    int clips_ = 0;
    bool clipOpen_ = false;
    double minX_ = 0;
    double minY_ = 0;
    double maxX_;
    double maxY_;
};

}  // namespace orlek
