#pragma once

#include <fx.h>

#include <memory>

#include "interaction/CanvasSurface.h"

// The controller's view of the main canvas: each drawing step opens a window
// device context on it, closed when the painter is destroyed.
class FoxCanvasSurface : public orlek::CanvasSurface {
  public:
    explicit FoxCanvasSurface(FX::FXCanvas* canvas) : canvas_(canvas) {}

    std::unique_ptr<orlek::Painter> openPainter() override;
    int width() const override { return canvas_->getWidth(); }
    int height() const override { return canvas_->getHeight(); }

  private:
    FX::FXCanvas* canvas_;
};
