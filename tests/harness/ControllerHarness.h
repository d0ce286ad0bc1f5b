#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/GraphicObject.h"
#include "geometry/Line.h"
#include "graphics/RecordingPainter.h"
#include "interaction/CanvasSurface.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

namespace orlek::test {

using Calls = std::vector<std::string>;

// A canvas that keeps the calls of every drawing step, one list per painter
// the controller opened, in order.
class FakeCanvas : public CanvasSurface {
  public:
    FakeCanvas(int width = 800, int height = 600) : width_(width), height_(height) {}

    std::unique_ptr<Painter> openPainter() override {
        return std::make_unique<StepPainter>(steps_);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }

    const std::vector<Calls>& steps() const { return steps_; }
    const Calls& lastStep() const { return steps_.back(); }
    void clearSteps() { steps_.clear(); }

  private:
    class StepPainter : public RecordingPainter {
      public:
        explicit StepPainter(std::vector<Calls>& sink) : sink_(sink) {}
        ~StepPainter() override { sink_.push_back(calls()); }

      private:
        std::vector<Calls>& sink_;
    };

    int width_;
    int height_;
    std::vector<Calls> steps_;
};

inline std::string pointText(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// What Line::draw paints for an unselected, unlabelled line.
inline Calls lineCalls(const Line& line) {
    const LineColor c = line.color();
    return {"fg " + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                std::to_string(c.blue),
            "width " + std::to_string(line.width()),
            "line " + pointText(line.p1()) + " " + pointText(line.p2())};
}

// A controller on fake toolkit parts, with the trace captured.
struct ControllerRig {
    // Puts a line into the drawing the way a one-line stroke does, and
    // forgets what that painted and traced.
    Line* addLine(Point a, Point b) {
        auto line = controller.scene().drawing().makeLine(a, b);
        Line* raw = line.get();
        controller.scene().addLine(std::move(line));
        controller.scene().addLine(nullptr);
        forgetOutput();
        return raw;
    }

    void forgetOutput() {
        canvas.clearSteps();
        trace.clear();
    }

    // Full repaints among the drawing steps since the last forgetOutput().
    int repaintCount() const {
        int n = 0;
        for (const Calls& step : canvas.steps()) n += isRepaint(step) ? 1 : 0;
        return n;
    }

    bool isRepaint(const Calls& step) const {
        const std::string fill =
            "fill 0,0 " + std::to_string(canvas.width()) + "x" + std::to_string(canvas.height());
        return step.size() >= 2 && step[0] == "fg 255,255,255" && step[1] == fill;
    }

    int traceCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : trace.lines()) n += line == text ? 1 : 0;
        return n;
    }

    TraceCapture trace;
    FakeCanvas canvas;
    SketchController controller{canvas};
};

// The rig as a fixture.
class ControllerTest : public ::testing::Test, protected ControllerRig {};

}  // namespace orlek::test
