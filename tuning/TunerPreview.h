#pragma once

#include "graphics/Painter.h"
#include "stroke/Stroke.h"
#include "stroke/StrokeSegmenter.h"

namespace orlek {

// The tuner's scratch canvas: captures one stroke and shows how the shared
// segmenter cuts it with the current tolerances. The stroke is kept after
// the release, so a tolerance change can cut it again.
class TunerPreview {
  public:
    explicit TunerPreview(StrokeSegmenter& segmenter) : segmenter_(segmenter) {}

    // Button down on the canvas: clears it and starts a new, empty stroke.
    void press(Painter& painter, int w, int h);
    // Pointer moved from `previous` to `current`: while drawing, grows the
    // stroke by that run and draws it in black with the painter's own width.
    void motion(Painter& painter, Point previous, Point current);
    // Button up, or a Recognizer tolerance changed: ends drawing and shows the
    // kept stroke's pixels in grey under the segmenter's lines in black.
    void segment(Painter& painter, int w, int h);

    bool previewDrawing() const { return previewDrawing_; }
    const Stroke& previewStroke() const { return previewStroke_; }

  private:
    StrokeSegmenter& segmenter_;
    bool previewDrawing_ = false;
    Stroke previewStroke_;
};

}  // namespace orlek
