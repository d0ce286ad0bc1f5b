#include "interaction/HeadlessCanvas.h"

#include "graphics/NullPainter.h"

namespace orlek {

namespace {

// Hands every call on to a painter that lives elsewhere.
class RelayPainter : public Painter {
  public:
    explicit RelayPainter(Painter& target) : target_(target) {}

    void setForeground(LineColor color) override { target_.setForeground(color); }
    void setLineWidth(int width) override { target_.setLineWidth(width); }
    void drawLine(Point from, Point to) override { target_.drawLine(from, to); }
    void drawRectangle(int x, int y, int w, int h) override { target_.drawRectangle(x, y, w, h); }
    void fillRectangle(int x, int y, int w, int h) override { target_.fillRectangle(x, y, w, h); }
    void drawArc(int x, int y, int w, int h, int start, int extent) override {
        target_.drawArc(x, y, w, h, start, extent);
    }
    void drawPoint(Point p) override { target_.drawPoint(p); }
    void drawText(Point baseline, std::string_view text) override {
        target_.drawText(baseline, text);
    }
    void setClipRectangle(int x, int y, int w, int h) override {
        target_.setClipRectangle(x, y, w, h);
    }
    void clearClipRectangle() override { target_.clearClipRectangle(); }

  private:
    Painter& target_;
};

}  // namespace

std::unique_ptr<Painter> HeadlessCanvas::openPainter() {
    if (target_ == nullptr) return std::make_unique<NullPainter>();
    return std::make_unique<RelayPainter>(*target_);
}

}  // namespace orlek
