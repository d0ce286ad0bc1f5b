#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/GraphicObject.h"
#include "geometry/Line.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

namespace orlek::test {

using Calls = std::vector<std::string>;

// A canvas that keeps the calls of every drawing step, one list per painter
// the controller opened, in order, and forgets its pixels: every repaint
// is full.
inline HeadlessCanvas::Options recordingCanvas(int width = HeadlessCanvas::defaultWidth,
                                               int height = HeadlessCanvas::defaultHeight) {
    return {.width = width,
            .height = height,
            .mode = HeadlessCanvas::Mode::record,
            .keepsPixels = false};
}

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
    HeadlessCanvas canvas{recordingCanvas()};
    SketchController controller{canvas};
};

// The rig as a fixture.
class ControllerTest : public ::testing::Test, protected ControllerRig {};

}  // namespace orlek::test
