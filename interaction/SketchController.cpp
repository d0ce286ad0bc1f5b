// Placeholder until the controller lands: events are accepted and ignored.
#include "interaction/SketchController.h"

namespace orlek {

SketchController::SketchController(CanvasSurface& canvas, CommandSwitch& lineTextButton)
    : canvas_(canvas),
      lineTextButton_(lineTextButton),
      parameters_(std::make_unique<RecognizerParameters>()),
      segmenter_(std::make_unique<StrokeSegmenter>(*parameters_)),
      scene_(std::make_unique<Scene>(*parameters_, lines_, constraints_)) {}

SketchController::~SketchController() = default;

void SketchController::leftPress(Point) {}
void SketchController::leftDoubleClick(Point) {}
void SketchController::leftRelease(Point) {}
void SketchController::rightPress(Point) {}
void SketchController::rightDoubleClick(Point) {}
void SketchController::rightRelease(Point) {}
void SketchController::motion(Point) {}
void SketchController::leftButtonPress(Point point, int clickCount) {
    if (clickCount == 2) {
        leftDoubleClick(point);
    } else {
        leftPress(point);
    }
}
void SketchController::rightButtonPress(Point point, int clickCount) {
    if (clickCount == 2) {
        rightDoubleClick(point);
    } else {
        rightPress(point);
    }
}
void SketchController::redraw() {}
void SketchController::clearAll() {}
Line* SketchController::selectedLine() const { return nullptr; }
void SketchController::drawStrokePiece() {}
void SketchController::deselectConstraints() {}

}  // namespace orlek
