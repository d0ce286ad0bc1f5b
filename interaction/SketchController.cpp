#include "interaction/SketchController.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "graphics/NullPainter.h"
#include "interaction/LineTextEditing.h"
#include "support/Refusal.h"
#include "support/Trace.h"
#include "support/TraceTexts.h"

namespace orlek {

SketchController::SketchController(CanvasSurface& canvas)
    : canvas_(canvas),
      parameters_(std::make_unique<RecognizerParameters>()),
      switches_(std::make_unique<RecognitionSwitches>()),
      segmenter_(std::make_unique<StrokeSegmenter>(*parameters_)),
      scene_(std::make_unique<Scene>(drawing_)),
      repainter_(canvas, drawing_, *scene_) {
    segmenter_->setSwitches(*switches_);
    scene_->setSwitches(*switches_);
    scene_->setStrokeRelationLimit(limits_.maxRelations);
}

// A stroke still being drawn goes with its unique_ptr.
SketchController::~SketchController() = default;

void SketchController::setStrokeLimits(const StrokeLimits& limits) {
    limits_ = limits;
    scene_->setStrokeRelationLimit(limits_.maxRelations);
}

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

void SketchController::leftPress(Point point) {
    guarded([&] {
        if (pen_.pressed()) return;
        // A change made outside the controller's own gestures and commands is a step of its own.
        recordStep();
        for (Line* line : drawing_.selectedLines()) line->setSelected(false);
        stroke_ = std::make_unique<Stroke>();
        strokeTooLong_ = false;
        startGesture(PenState::Mode::drawing, point);
        repaintChanged();
        drawStrokePiece();
    });
}

void SketchController::leftDoubleClick(Point) {
    guarded([&] {
        // A second press during a gesture is ignored like any other press: marking
        // it would turn that gesture's release into a no-op and leave it unended.
        if (pen_.pressed()) return;
        pen_.doubleClicked = true;
    });
}

void SketchController::motion(Point point) {
    guarded([&] {
        if (!pen_.pressed()) return;
        pen_.previousPoint = pen_.currentPoint;
        pen_.currentPoint = point;
        if (pen_.mode == PenState::Mode::drawing) {
            drawStrokePiece();
            return;
        }
        if (pen_.mode != PenState::Mode::dragging) return;
        if (pen_.draggedLine != nullptr) {
            const Point delta = pen_.currentPoint - pen_.previousPoint;
            repainter_.startDragStep();
            if (pen_.draggedEnd == 0) {
                scene_->dragLine(pen_.draggedLine, delta);
            } else {
                scene_->dragEndpoint(pen_.draggedLine, pen_.draggedEnd, delta);
            }
            repaintDragStep();
        }
        if (pen_.selectedConstraint != nullptr) {
            // Armed only while the pointer stays on the marker.
            pen_.selectedConstraint->setSelected(pen_.selectedConstraint->isNear(point));
            repaintChanged();
        }
    });
}

void SketchController::leftRelease(Point point) {
    guarded([&] {
        if (!pen_.pressed() || pen_.mode != PenState::Mode::drawing || pen_.doubleClicked) return;
        endGesture(point);
        drawStrokePiece();
        // The stroke's ink goes with the repaint after it.
        repainter_.inkToChanged();
        std::vector<ObjectRecord> cut;
        if (strokeTooLong_) {
            throw Refusal("Stroke not kept: it is longer than " +
                          std::to_string(limits_.maxPixels) + " pixels");
        }
        if (stroke_) {
            segmenter_->segment(*stroke_);
            if (segmenter_->queuedLines() > limits_.maxLines) {
                throw Refusal("Stroke not kept: it would make more than " +
                              std::to_string(limits_.maxLines) + " lines");
            }
            const std::uint8_t width = lineWidth();
            while (std::unique_ptr<Line> line = segmenter_->nextLine()) {
                // Numbered before the check: a line of length 0 uses up its id
                // but is dropped here and never reaches the scene.
                drawing_.renumber(*line);
                if (line->length() <= 0.0) continue;
                line->setColor(pen_.color);
                line->setWidth(width);
                cut.push_back(recordOf(*line));
                scene_->addLine(std::move(line));
            }
            scene_->addLine(nullptr);
        }
        stroke_.reset();
        repaintChanged();
        const std::size_t made = history_.stepsMade();
        history_.recordStroke(cut);
        notePen(made);
    });
}

void SketchController::rightPress(Point point) {
    guarded([&] {
        if (pen_.pressed()) return;
        recordStep();
        startGesture(PenState::Mode::dragging, point);
        trace() << traceText::rightClick;

        if (Line* line = firstLineNear(point)) {
            for (Line* other : drawing_.selectedLines()) other->setSelected(false);
            line->setSelected(true);
            pen_.draggedEnd = line->endpointGrabbedAt(point);
            pen_.draggedLine = line;
            repainter_.startDrag();
            repaintChanged();
            return;
        }
        // Hidden markers cannot be picked.
        if (!showConstraints_) return;
        if (Constraint* constraint = drawing_.firstConstraintNear(point)) {
            constraint->setSelected(true);
            pen_.selectedConstraint = constraint;
            repaintChanged();
        }
    });
}

void SketchController::rightDoubleClick(Point point) {
    guarded([&] {
        // See leftDoubleClick; here a stray double click would also delete the
        // line being dragged.
        if (pen_.pressed()) return;
        pen_.doubleClicked = true;
        if (Line* line = firstLineNear(point)) scene_->removeLine(line);
        repaintChanged();
        recordStep();
    });
}

void SketchController::rightRelease(Point point) {
    guarded([&] {
        if (!pen_.pressed() || pen_.mode != PenState::Mode::dragging || pen_.doubleClicked) return;
        endGesture(point);
        Constraint* armed = pen_.selectedConstraint;
        pen_.selectedConstraint = nullptr;
        pen_.draggedLine = nullptr;
        pen_.draggedEnd = 0;
        if (showConstraints_ && armed != nullptr && armed->isSelected()) {
            scene_->unregisterConstraint(armed);
            armed = nullptr;
        }
        // The one constraint a gesture can select: only a press on its marker does.
        if (armed != nullptr) armed->setSelected(false);
        // Only an endpoint drag leaves lastMoved set; a whole-line drag is not revised.
        if (scene_->lastMoved() != nullptr) scene_->reviseAfterDrag();
        repaintChanged();
        recordStep();
    });
}

void SketchController::setConstraintsShown(bool shown) {
    guarded([&] {
        showConstraints_ = shown;
        redraw();
    });
}

void SketchController::setPenColor(LineColor color) {
    guarded([&] {
        pen_.color = color;
        repaintChanged();
        // The repaint restyles the selected line: one step with the command.
        recordStep();
    });
}

void SketchController::setPenWidth(int width) {
    guarded([&] {
        pen_.width = width;
        repaintChanged();
        // The repaint restyles the selected line: one step with the command.
        recordStep();
    });
}

void SketchController::setLineText(std::string_view text) {
    guarded([&] {
        LineTextEditing(drawing_.lines()).accept(text);
        repaintChanged();
        recordStep();
    });
}

void SketchController::clearScreen() {
    guarded([&] {
        // Through the scene: a drag cut short by Clear screen has nothing left to
        // revise, and revising cleared lines would bring their constraints back.
        pen_.draggedLine = nullptr;
        pen_.draggedEnd = 0;
        // The cleared objects are kept whole for undo: an armed marker must not
        // come back armed once its drag is over.
        if (pen_.selectedConstraint != nullptr) pen_.selectedConstraint->setSelected(false);
        pen_.selectedConstraint = nullptr;
        recordStep();
        scene_->clear();
        paintWhole();
        recordStep();
    });
}

void SketchController::recordStep() {
    const std::size_t made = history_.stepsMade();
    history_.record();
    notePen(made);
}

void SketchController::notePen(std::size_t made) {
    if (history_.stepsMade() == made) {
        history_.notePenHere(pen_.color, pen_.width);
    } else {
        history_.notePen(made, penSeen_.color, penSeen_.width, pen_.color, pen_.width);
    }
    penSeen_ = pen_;
}

bool SketchController::undo() {
    bool done = false;
    guarded([&] {
        if (pen_.pressed()) return;
        recordStep();
        const std::vector<std::int32_t> selected = selectedIds();
        if (!history_.undo()) return;
        takeInStep(false, selected);
        done = true;
    });
    return done;
}

bool SketchController::redo() {
    bool done = false;
    guarded([&] {
        if (pen_.pressed()) return;
        // A change not yet recorded becomes a step, and there is nothing to redo.
        const std::size_t made = history_.stepsMade();
        recordStep();
        const std::vector<std::int32_t> selected = selectedIds();
        if (history_.stepsMade() != made || !history_.redo()) return;
        takeInStep(true, selected);
        done = true;
    });
    return done;
}

std::vector<std::int32_t> SketchController::selectedIds() const {
    std::vector<std::int32_t> ids;
    for (const Line* line : drawing_.selectedLines()) ids.push_back(line->serialId());
    return ids;
}

void SketchController::takeInStep(bool forward, const std::vector<std::int32_t>& selected) {
    const PenState pen = pen_;
    try {
        restorePen(history_.stepAt(forward ? history_.undoCount() - 1 : history_.undoCount()),
                   forward);
        afterHistoryStep();
    } catch (...) {
        // The step is taken back again, so that the event leaves nothing.
        pen_ = pen;
        if (forward) {
            history_.undo();
        } else {
            history_.redo();
        }
        // Undo and redo bring the selection of their step; the one before
        // this event comes back, and the history sees it.
        for (Line* line : drawing_.lines()) {
            line->setSelected(std::find(selected.begin(), selected.end(), line->serialId()) !=
                              selected.end());
        }
        history_.record();
        throw;
    }
}

void SketchController::restorePen(const DrawingChange& step, bool forward) {
    const std::int32_t width = forward ? step.penWidthAfter : step.penWidthBefore;
    if (width == 0) return;
    pen_.color = forward ? step.penColorAfter : step.penColorBefore;
    pen_.width = width;
}

void SketchController::afterHistoryStep() {
    // A repaint gives the selected line the pen's style; the pen it had
    // then is the one it shows.
    if (const Line* line = selectedLine()) {
        pen_.color = line->color();
        pen_.width = line->width();
    }
    redraw();
    penSeen_ = pen_;
}

void SketchController::restyleSelected() {
    const std::uint8_t width = lineWidth();
    for (Line* line : drawing_.selectedLines()) {
        line->setColor(pen_.color);
        line->setWidth(width);
    }
}

void SketchController::redraw() {
    guarded([&] { paintWhole(); });
}

void SketchController::paintWhole() {
    restyleSelected();
    repainter_.paintWhole(showConstraints_);
}

std::string SketchController::takeNotice() {
    return std::exchange(notice_, {});
}

void SketchController::putBack(const char* message) noexcept {
    try {
        notice_ = message;
    } catch (...) {
        // An empty notice still leaves the drawing as it was.
    }
    try {
        // The gesture ends here; what follows of it is ignored.
        stroke_.reset();
        strokeTooLong_ = false;
        segmenter_->dropQueued();
        pen_.mode = PenState::Mode::idle;
        pen_.doubleClicked = false;
        pen_.draggedLine = nullptr;
        pen_.draggedEnd = 0;
        pen_.selectedConstraint = nullptr;
        repainter_.dropDrag();
        // The drawing goes back as the history last recorded it, from the
        // before-images of what the work touched, serial counter and
        // selection included (what the work made goes first, freeing its
        // memory); then what the scene still holds of the work.
        history_.rollBack();
        scene_->abandon();
        paintWhole();
    } catch (...) {
        // Out of memory again while putting the drawing back: whatever is
        // left of it is consistent, and the history starts from it.
        try {
            history_.reset();
        } catch (...) {
        }
    }
}

void SketchController::repaintArea(const PixelBox& area) {
    guarded([&] {
        repainter_.addChanged(area);
        repaintChanged();
    });
}

void SketchController::repaintChanged() {
    restyleSelected();
    repainter_.repaintChanged(showConstraints_);
}

void SketchController::repaintDragStep() {
    restyleSelected();
    if (!repainter_.repaintDragStep(showConstraints_)) repaintChanged();
}

Line* SketchController::selectedLine() const {
    return firstSelectedLine(drawing_.lines());
}

void SketchController::drawStrokePiece() {
    // Wide lines reach half their width beside the segment; room to spare.
    const std::int64_t reach = std::max(pen_.width, 1) + 2;
    const PixelBox piece{std::min(pen_.previousPoint.x, pen_.currentPoint.x) - reach,
                         std::min(pen_.previousPoint.y, pen_.currentPoint.y) - reach,
                         std::max(pen_.previousPoint.x, pen_.currentPoint.x) + reach,
                         std::max(pen_.previousPoint.y, pen_.currentPoint.y) + reach};
    repainter_.noteInk(piece);
    const PixelBox shown = piece.intersectedWith({0, 0, canvas_.width() - 1, canvas_.height() - 1});
    const std::unique_ptr<Painter> painter =
        shown.empty() ? std::make_unique<NullPainter>() : canvas_.openPainter(shown);
    painter->setForeground(pen_.color);
    painter->setLineWidth(pen_.width);
    if (stroke_) {
        stroke_->appendSegment(pen_.previousPoint, pen_.currentPoint);
        if (stroke_->count() > limits_.maxPixels) {
            // Told at once, refused at the release; its points are let go.
            stroke_.reset();
            strokeTooLong_ = true;
            notice_ = "Stroke too long (over " + std::to_string(limits_.maxPixels) +
                      " pixels): it will not be kept";
        }
    }
    painter->drawLine(pen_.previousPoint, pen_.currentPoint);
}

void SketchController::startGesture(PenState::Mode mode, Point point) {
    pen_.mode = mode;
    pen_.doubleClicked = false;
    pen_.pressPoint = point;
    pen_.previousPoint = point;
    pen_.currentPoint = point;
}

void SketchController::endGesture(Point point) {
    pen_.mode = PenState::Mode::idle;
    pen_.doubleClicked = false;
    pen_.previousPoint = pen_.currentPoint;
    pen_.currentPoint = point;
}

Line* SketchController::firstLineNear(Point point) const {
    return drawing_.firstLineNear(point);
}

std::uint8_t SketchController::lineWidth() const {
    // Lines store their width in a byte; the palette only offers 1 to 5.
    return static_cast<std::uint8_t>(std::clamp(pen_.width, 1, 255));
}

}  // namespace orlek
