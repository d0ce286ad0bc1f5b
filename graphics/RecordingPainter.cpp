/*
 * Turns painter calls into lines of text appended to calls_, so a test can compare a run of
 * drawing calls as plain strings. Colour, width and clip changes stand among the drawing calls in
 * the order they came. Nothing is merged or dropped, so a call repeated with the same values gives
 * the same line twice.
 */
#include "graphics/RecordingPainter.h"

namespace orlek {

namespace {
std::string pt(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}
// Place and size, not two corners: 0, 0, 64, 64 gives "0,0 64x64", and negative values keep their
// sign.
std::string box(int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
           std::to_string(h);
}
}  // namespace

void RecordingPainter::setForeground(LineColor c) {
    calls_.push_back("fg " + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                     std::to_string(c.blue));
}

void RecordingPainter::setLineWidth(int width) {
    calls_.push_back("width " + std::to_string(width));
}

void RecordingPainter::drawLine(Point from, Point to) {
    calls_.push_back("line " + pt(from) + " " + pt(to));
}

void RecordingPainter::drawRectangle(int x, int y, int w, int h) {
    calls_.push_back("rect " + box(x, y, w, h));
}

void RecordingPainter::fillRectangle(int x, int y, int w, int h) {
    calls_.push_back("fill " + box(x, y, w, h));
}

void RecordingPainter::drawArc(int x, int y, int w, int h, int startAngle, int extent) {
    calls_.push_back("arc " + box(x, y, w, h) + " " + std::to_string(startAngle) + " " +
                     std::to_string(extent));
}

void RecordingPainter::drawPoint(Point p) {
    calls_.push_back("point " + pt(p));
}

// The text goes last and unescaped, so blanks inside it stay as given.
void RecordingPainter::drawText(Point baseline, std::string_view text) {
    calls_.push_back("text " + pt(baseline) + " " + std::string(text));
}

void RecordingPainter::setClipRectangle(int x, int y, int w, int h) {
    calls_.push_back("clip " + box(x, y, w, h));
}

void RecordingPainter::clearClipRectangle() {
    calls_.push_back("noclip");
}

}  // namespace orlek
