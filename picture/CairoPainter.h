#pragma once

#include <cairo.h>

#include "graphics/Painter.h"

namespace orlek {

// Paints on a cairo context in canvas pixels, as the toolkit draws on the
// canvas: strokes through pixel centres, square line ends, arcs in 1/64
// degree counter-clockwise from three o'clock, labels in a 12-pixel sans
// serif. Cairo works in 24.8 fixed point, so everything is clipped to
// `limit` (a box in canvas pixels) before it reaches cairo: a line dragged
// two billion pixels away cannot wrap round into the picture.
class CairoPainter : public Painter {
  public:
    struct Box {
        double left;
        double top;
        double right;
        double bottom;
    };

    // The context belongs to the caller and must outlive the painter.
    CairoPainter(cairo_t* context, Box limit);

    void setForeground(LineColor color) override;
    void setLineWidth(int width) override;
    void drawLine(Point from, Point to) override;
    void drawRectangle(int x, int y, int width, int height) override;
    void fillRectangle(int x, int y, int width, int height) override;
    void drawArc(int x, int y, int width, int height, int startAngle, int extent) override;
    void drawPoint(Point p) override;
    void drawText(Point baseline, std::string_view text) override;
    // Replaces any clip of the context, the caller's own included.
    void setClipRectangle(int x, int y, int width, int height) override;
    void clearClipRectangle() override;

  private:
    void fill(double left, double top, double right, double bottom);
    // True when a box around (x, y) of the given half size reaches the limit.
    bool nearLimit(double x, double y, double half) const;

    cairo_t* context_;
    Box limit_;
    int lineWidth_ = 1;
};

}  // namespace orlek
