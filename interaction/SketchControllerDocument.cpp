// The controller's drawing to and from a document.
#include <unordered_map>

#include "document/DocumentFormat.h"
#include "interaction/SketchController.h"

namespace orlek {

Document SketchController::document() const {
    Document document;
    document.canvasWidth = canvas_.width();
    document.canvasHeight = canvas_.height();
    document.penColor = pen_.color;
    document.penWidth = pen_.width;
    document.constraintsShown = showConstraints_;
    document.drawing = drawing_.state();
    return document;
}

void SketchController::openDocument(const Document& document) {
    guarded([&] {
        // Clear screen's effect on a gesture under way, without its undo step:
        // the history starts over below, and recording the old drawing as a
        // step first would copy all of it only to throw the copy away.
        pen_.draggedLine = nullptr;
        pen_.draggedEnd = 0;
        pen_.selectedConstraint = nullptr;
        scene_->clear();
        fillDrawing(document.drawing);
        const PenState pen = pen_;
        const bool shown = showConstraints_;
        pen_.color = document.penColor;
        pen_.width = document.penWidth;
        showConstraints_ = document.constraintsShown;
        try {
            paintWhole();
            // An opened drawing is where undo stops: nothing before it comes back.
            history_.reset();
        } catch (...) {
            // The drawing that was open stays, with its pen and markers.
            pen_ = pen;
            showConstraints_ = shown;
            throw;
        }
        penSeen_ = pen_;
    });
}

void SketchController::fillDrawing(const DrawingState& state) {
    // Lines looked up by id through a table: Drawing::restore finds each
    // constraint's lines by a walk of all lines, quadratic for a big drawing.
    // A sound document always restores whole.
    drawing_.setSerialCounter(state.serialCounter);
    std::unordered_map<std::int32_t, Line*> byId;
    byId.reserve(state.lines.size());
    for (const LineRecord& record : state.lines) byId[record.serialId] = drawing_.addLine(record);
    for (const ConstraintRecord& record : state.constraints) {
        const auto a = byId.find(record.lineA);
        const auto b = record.lineB != 0 ? byId.find(record.lineB) : byId.end();
        if (a == byId.end() || (record.lineB != 0 && b == byId.end())) continue;
        drawing_.addConstraint(record, a->second, b != byId.end() ? b->second : nullptr);
    }
}

std::string SketchController::openDocumentText(std::string_view text) {
    DocumentReadResult read = readDocument(text);
    if (read.ok()) openDocument(*read.document);
    return read.error;
}

void SketchController::paintPicture(Painter& painter) {
    painter.setForeground(colors::white);
    painter.fillRectangle(0, 0, canvas_.width(), canvas_.height());
    if (showConstraints_) scene_->drawConstraints(painter);
    for (const Line* line : drawing_.lines()) line->drawInk(painter);
}

}  // namespace orlek
