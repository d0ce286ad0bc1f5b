#pragma once

#include <memory>

#include "interaction/CanvasSurface.h"
#include "interaction/CommandSwitch.h"
#include "support/Painter.h"

namespace orlek {

// Throws every drawing call away but counts them, so that long runs pay for
// the drawing logic and not for recording it.
class CountingPainter : public Painter {
  public:
    explicit CountingPainter(long& calls) : calls_(calls) {}
    void setForeground(LineColor) override { ++calls_; }
    void setLineWidth(int) override { ++calls_; }
    void drawLine(Point, Point) override { ++calls_; }
    void drawRectangle(int, int, int, int) override { ++calls_; }
    void fillRectangle(int, int, int, int) override { ++calls_; }
    void drawArc(int, int, int, int, int, int) override { ++calls_; }
    void drawPoint(Point) override { ++calls_; }
    void drawText(Point, std::string_view) override { ++calls_; }

  private:
    long& calls_;
};

// A canvas with no window behind it, of the main window's canvas size.
class HeadlessCanvas : public CanvasSurface {
  public:
    std::unique_ptr<Painter> openPainter() override {
        ++painters;
        return std::make_unique<CountingPainter>(drawCalls);
    }
    int width() const override { return 800; }
    int height() const override { return 600; }

    long painters = 0;
    long drawCalls = 0;
};

class HeadlessSwitch : public CommandSwitch {
  public:
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }

  private:
    bool enabled_ = false;
};

}  // namespace orlek
