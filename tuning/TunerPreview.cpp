/*
 * Carries a stroke from press through motion to segment, which cuts it and draws the result. The
 * stroke outlives the cut, so segment can run again without a new press.
 */
#include "tuning/TunerPreview.h"

#include "graphics/LineColor.h"

namespace orlek {

namespace {

void clear(Painter& painter, int w, int h) {
    painter.setForeground(colors::white);
    painter.fillRectangle(0, 0, w, h);
}

}  // namespace

void TunerPreview::press(Painter& painter, int w, int h) {
    clear(painter, w, h);
    previewDrawing_ = true;
    previewStroke_ = Stroke{};
}

void TunerPreview::motion(Painter& painter, Point previous, Point current) {
    // Motion before a press or after segment must not alter the kept stroke.
    if (!previewDrawing_) return;
    previewStroke_.appendSegment(previous, current);
    painter.setForeground(colors::black);
    painter.drawLine(previous, current);
}

void TunerPreview::segment(Painter& painter, int w, int h) {
    previewDrawing_ = false;
    clear(painter, w, h);
    painter.setForeground(colors::grey);
    for (const Point& p : previewStroke_.points()) painter.drawPoint(p);
    painter.setForeground(colors::black);
    // Cutting must precede the nextLine loop, which runs until null and so leaves no lines queued
    // in the shared segmenter.
    segmenter_.segment(previewStroke_);
    // The lines are only shown; they join no drawing.
    while (const auto line = segmenter_.nextLine()) {
        painter.drawLine(*line->endpoint(1), *line->endpoint(2));
    }
}

}  // namespace orlek
