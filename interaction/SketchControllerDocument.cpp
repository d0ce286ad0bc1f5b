// The controller's drawing to and from a document.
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
    clearScreen();
    // A sound document always restores; a broken one leaves the drawing empty.
    drawing_.restore(document.drawing);
    pen_.color = document.penColor;
    pen_.width = document.penWidth;
    showConstraints_ = document.constraintsShown;
    lineTextButton_.setEnabled(selectedLine() != nullptr);
    redraw();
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
