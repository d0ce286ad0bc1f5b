#pragma once

#include <memory>

#include "interaction/CanvasSurface.h"
#include "interaction/CommandSwitch.h"
#include "support/NullPainter.h"

namespace orlek {

// A canvas with no window behind it, of the main window's canvas size. Its
// drawing is thrown away, so that long runs pay for the drawing logic and
// not for recording it.
class HeadlessCanvas : public CanvasSurface {
  public:
    std::unique_ptr<Painter> openPainter() override { return std::make_unique<NullPainter>(); }
    int width() const override { return 800; }
    int height() const override { return 600; }
};

class HeadlessSwitch : public CommandSwitch {
  public:
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }

  private:
    bool enabled_ = false;
};

}  // namespace orlek
