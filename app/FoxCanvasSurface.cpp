#include "app/FoxCanvasSurface.h"

#include "app/FoxPainter.h"

namespace {

// Holds the device context so that it is built before the painter that
// refers to it and closed after it.
struct WindowContext {
    explicit WindowContext(FX::FXCanvas* canvas) : dc(canvas) {
        // Labels are drawn with the normal font even if the context starts without one.
        dc.setFont(canvas->getApp()->getNormalFont());
    }
    FX::FXDCWindow dc;
};

class WindowPainter : private WindowContext, public FoxPainter {
  public:
    explicit WindowPainter(FX::FXCanvas* canvas) : WindowContext(canvas), FoxPainter(dc) {}
};

}  // namespace

std::unique_ptr<orlek::Painter> FoxCanvasSurface::openPainter() {
    return std::make_unique<WindowPainter>(canvas_);
}
