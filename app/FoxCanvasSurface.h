#pragma once

#include <fx.h>

#include <memory>

#include "interaction/CanvasSurface.h"

// The controller's view of the main canvas. Every repaint is drawn off
// screen, on an image of the canvas's size, and put on the canvas in one
// copy when its painter closes, so that the user never sees a half-drawn
// canvas. The image keeps what was painted, so a repaint of only what
// changed is enough until the canvas changes size.
class FoxCanvasSurface : public orlek::CanvasSurface {
  public:
    explicit FoxCanvasSurface(FX::FXCanvas* canvas);
    ~FoxCanvasSurface() override;
    FoxCanvasSurface(const FoxCanvasSurface&) = delete;
    FoxCanvasSurface& operator=(const FoxCanvasSurface&) = delete;

    std::unique_ptr<orlek::Painter> openPainter() override;
    std::unique_ptr<orlek::Painter> openPainter(const orlek::PixelBox& area) override;
    bool keepsPixels() const override;
    // A second image of the canvas's size, on the server like the first.
    bool hasBackdrop() const override { return true; }
    void copyCanvasToBackdrop() override;
    std::unique_ptr<orlek::Painter> openBackdropPainter(const orlek::PixelBox& area) override;
    std::unique_ptr<orlek::Painter> openPainterOverBackdrop(const orlek::PixelBox& area) override;
    int width() const override { return canvas_->getWidth(); }
    int height() const override { return canvas_->getHeight(); }

  private:
    // The image at the canvas's current size, or nullptr before the canvas
    // has a window; a new or resized image holds nothing yet.
    FX::FXImage* buffer();

    // The painter for the area of the image, which first takes the
    // backdrop's pixels there when `backdrop` is given.
    std::unique_ptr<orlek::Painter> openArea(const orlek::PixelBox& area, FX::FXImage* backdrop);

    FX::FXCanvas* canvas_;
    std::unique_ptr<FX::FXImage> buffer_;
    std::unique_ptr<FX::FXImage> backdrop_;
    // The image holds a full repaint at its size.
    bool whole_ = false;
};
