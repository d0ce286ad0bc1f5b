#pragma once

#include <memory>

#include "graphics/Painter.h"

namespace orlek {

// What the controller needs of the canvas it draws on: a painter for one
// drawing step (like a window device context, closed when destroyed) and the
// canvas's current size.
class CanvasSurface {
  public:
    virtual ~CanvasSurface() = default;
    virtual std::unique_ptr<Painter> openPainter() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace orlek
