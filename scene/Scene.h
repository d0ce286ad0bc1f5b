#pragma once

#include <memory>

#include "geometry/Constraint.h"
#include "geometry/DrawingList.h"
#include "geometry/Line.h"
#include "support/Painter.h"
#include "tuning/RecognizerParameters.h"

namespace orlek {

// The one object that changes the drawing: it holds the drawing's lines and
// constraints together (both lists belong to the caller), recognises and
// enforces relations, and keeps joined lines together while dragging.
class Scene {
public:
    Scene(RecognizerParameters& parameters, DrawingList<Line>& lines,
          DrawingList<Constraint>& constraints);

    // A new line of the current stroke (ownership passes to the scene);
    // nullptr ends the stroke and runs recognition and beautification.
    void addLine(std::unique_ptr<Line> line);
    // Revises the figure around lastMoved() after an endpoint drag.
    void reviseAfterDrag();
    // The line whose endpoint was dragged last, or nullptr.
    Line* lastMoved() const { return lastMoved_; }

    bool dragLine(Line* line, Point delta);
    bool dragEndpoint(Line* line, int endpoint, Point delta);

    // Takes the line and its constraints out of the drawing (destroying them).
    void removeLine(Line* line);
    // Appends to the drawing's list and attaches; returns the constraint.
    Constraint* registerConstraint(std::unique_ptr<Constraint> constraint);
    // Takes the constraint out of the drawing and detaches it (destroying it).
    void unregisterConstraint(Constraint* constraint);

    void drawConstraints(Painter& painter);
    void drawLines(Painter& painter);

private:
    RecognizerParameters& parameters_;
    DrawingList<Line>& lines_;
    DrawingList<Constraint>& constraints_;
    Line* lastMoved_ = nullptr;
};

}  // namespace orlek
