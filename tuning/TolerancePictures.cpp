/*
 * Draws the two tolerance illustrations through a Painter, from nothing but the canvas size and
 * the tolerance. Each picture first paints the canvas white, then sets colour and width before
 * each group of shapes, because the painter keeps both between calls. Later shapes cover earlier
 * ones.
 */
#include "tuning/TolerancePictures.h"

#include "graphics/LineColor.h"

namespace orlek {

namespace {

// Both pictures keep their black lines clear of the canvas's sunken frame.
constexpr int frameMargin = 5;
constexpr int boldWidth = 2;
constexpr int thinWidth = 1;
// Arc angles count in 64ths of a degree, so a full turn is 23040.
constexpr int fullCircle = 360 * 64;

void clear(Painter& painter, int w, int h) {
    painter.setForeground(colors::white);
    painter.fillRectangle(0, 0, w, h);
}

}  // namespace

void drawConnectionPicture(Painter& painter, int w, int h, float tolerance) {
    const int r = static_cast<int>(tolerance);
    const int cx = w / 2;
    const int cy = h / 2;
    clear(painter, w, h);
    painter.setForeground(colors::black);
    painter.setLineWidth(boldWidth);
    painter.drawLine(Point{frameMargin, h - frameMargin}, Point{cx, cy});
    // The shift applies to both ends, so the lower one can pass the right edge: width 201 and r 20
    // give x = 216.
    painter.drawLine(Point{cx + r, cy}, Point{w + r - frameMargin, h - frameMargin});
    painter.setForeground(colors::red);
    painter.setLineWidth(thinWidth);
    painter.drawArc(cx - r, cy - r, 2 * r, 2 * r, 0, fullCircle);
}

void drawAnglePicture(Painter& painter, int w, int h, float tolerance) {
    const int r = static_cast<int>(tolerance);
    const int cx = w / 2;
    clear(painter, w, h);
    painter.setForeground(colors::red);
    painter.setLineWidth(thinWidth);
    painter.drawLine(Point{cx - r, 0}, Point{cx + r, h});
    painter.drawLine(Point{cx + r, 0}, Point{cx - r, h});
    // Black goes last so that it covers both red lines when r is 0.
    painter.setForeground(colors::black);
    painter.setLineWidth(boldWidth);
    painter.drawLine(Point{cx, 0}, Point{cx, h});
}

}  // namespace orlek
