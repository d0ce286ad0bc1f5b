#pragma once

#include <memory>

#include "interaction/CanvasSurface.h"

namespace orlek {

// A canvas with a size but no screen, for the replay tool, tests, benchmarks
// and fuzzers. Paint calls are thrown away unless a target painter is set,
// so a long run pays for the drawing logic and not for pictures nobody sees.
class HeadlessCanvas : public CanvasSurface {
  public:
    static constexpr int defaultWidth = 800;
    static constexpr int defaultHeight = 600;

    HeadlessCanvas(int width = defaultWidth, int height = defaultHeight)
        : width_(width), height_(height) {}

    std::unique_ptr<Painter> openPainter() override;
    // Nothing is shown, so nothing is ever lost: repaints of only what
    // changed keep the run's cost to what changed.
    bool keepsPixels() const override { return true; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    // Where the painters opened from now on draw; nullptr discards again.
    // The target must outlive those painters.
    void setTarget(Painter* target) { target_ = target; }

  private:
    int width_;
    int height_;
    Painter* target_ = nullptr;
};

}  // namespace orlek
