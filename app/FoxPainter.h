#pragma once

#include <fx.h>

#include "graphics/Painter.h"

// Draws through a toolkit device context. The context belongs to the caller
// and must outlive the painter.
class FoxPainter : public orlek::Painter {
  public:
    explicit FoxPainter(FX::FXDC& dc) : dc_(dc) {}

    void setForeground(orlek::LineColor color) override;
    void setLineWidth(int width) override;
    void drawLine(orlek::Point from, orlek::Point to) override;
    void drawRectangle(int x, int y, int width, int height) override;
    void fillRectangle(int x, int y, int width, int height) override;
    void drawArc(int x, int y, int width, int height, int startAngle, int extent) override;
    void drawPoint(orlek::Point p) override;
    void drawText(orlek::Point baseline, std::string_view text) override;
    void setClipRectangle(int x, int y, int width, int height) override;
    void clearClipRectangle() override;

  private:
    FX::FXDC& dc_;
};
