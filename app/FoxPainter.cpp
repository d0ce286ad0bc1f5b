/*
 * Forwards each drawing call to the toolkit's device context, which holds the colour, line width
 * and clip that later calls draw with.
 */
#include "app/FoxPainter.h"

void FoxPainter::setForeground(orlek::LineColor color) {
    dc_.setForeground(FXRGB(color.red, color.green, color.blue));
}

void FoxPainter::setLineWidth(int width) {
    // A negative width would wrap round to a huge unsigned one.
    dc_.setLineWidth(width > 0 ? static_cast<FX::FXuint>(width) : 0U);
}

void FoxPainter::drawLine(orlek::Point from, orlek::Point to) {
    dc_.drawLine(from.x, from.y, to.x, to.y);
}

void FoxPainter::drawRectangle(int x, int y, int width, int height) {
    dc_.drawRectangle(x, y, width, height);
}

void FoxPainter::fillRectangle(int x, int y, int width, int height) {
    dc_.fillRectangle(x, y, width, height);
}

// Angles pass through unchanged, so callers give them in FOX's unit, 64ths of a degree: a full
// circle is an extent of 23040.
void FoxPainter::drawArc(int x, int y, int width, int height, int startAngle, int extent) {
    dc_.drawArc(x, y, width, height, startAngle, extent);
}

void FoxPainter::drawPoint(orlek::Point p) {
    dc_.drawPoint(p.x, p.y);
}

// The view need not end in a null character, since its length goes along with it.
void FoxPainter::drawText(orlek::Point baseline, std::string_view text) {
    if (text.empty()) return;
    dc_.drawText(baseline.x, baseline.y, text.data(), static_cast<FX::FXuint>(text.size()));
}

void FoxPainter::setClipRectangle(int x, int y, int width, int height) {
    // A negative width or height becomes 0, which leaves an empty clip.
    dc_.setClipRectangle(x, y, width > 0 ? width : 0, height > 0 ? height : 0);
}

void FoxPainter::clearClipRectangle() {
    dc_.clearClipRectangle();
}
