#pragma once

#include <memory>

#include "geometry/SpatialIndex.h"
#include "graphics/NullPainter.h"
#include "graphics/Painter.h"

namespace orlek {

// What the controller needs of the canvas it draws on: a painter for one
// drawing step (like a window device context, closed when destroyed) and the
// canvas's current size.
class CanvasSurface {
  public:
    virtual ~CanvasSurface() = default;
    virtual std::unique_ptr<Painter> openPainter() = 0;
    // A painter for a step that changes only the pixels of `area` (within
    // the canvas); the caller clips to it. A canvas drawn off screen shows
    // just that area when the painter closes.
    virtual std::unique_ptr<Painter> openPainter(const PixelBox& area) {
        static_cast<void>(area);
        return openPainter();
    }
    // True while the canvas still shows everything painted on it since its
    // last full repaint, so that repainting only what changed is enough.
    virtual bool keepsPixels() const { return false; }

    // A backdrop: a second picture of the canvas's size, never shown, that a
    // drag paints once without what it moves, so that each step starts from
    // it and draws only the moving things and what lies over them. A canvas
    // without one (the default) gets plain repaints.
    virtual bool hasBackdrop() const { return false; }
    // The backdrop takes the pixels the canvas holds now, so that a drag
    // repaints on it only what differs without the things it moves.
    virtual void copyCanvasToBackdrop() {}
    // A painter for `area` of the backdrop (within the canvas); the caller
    // clips to it. Nothing is shown.
    virtual std::unique_ptr<Painter> openBackdropPainter(const PixelBox& area) {
        static_cast<void>(area);
        return std::make_unique<NullPainter>();
    }
    // As openPainter(area), but the area first takes the backdrop's pixels.
    virtual std::unique_ptr<Painter> openPainterOverBackdrop(const PixelBox& area) {
        return openPainter(area);
    }
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace orlek
