#pragma once

#include <memory>

#include "interaction/CanvasSurface.h"
#include "interaction/CommandSwitch.h"

namespace orlek {

// The canvas of a replay: it has a size but no screen. Paint calls are
// thrown away unless a target painter is set, so a long replay spends no
// time drawing pictures nobody sees.
class ReplayCanvas : public CanvasSurface {
  public:
    ReplayCanvas(int width, int height) : width_(width), height_(height) {}

    std::unique_ptr<Painter> openPainter() override;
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

// The Enter line text button of a replay: only its state.
class ReplayCommandSwitch : public CommandSwitch {
  public:
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }

  private:
    bool enabled_ = false;  // the button starts disabled
};

}  // namespace orlek
