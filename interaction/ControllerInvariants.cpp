/*
 * Checks that the controller's pen, scene and drawing agree, and returns one sentence for each
 * rule broken; an empty list means none was. controllerViolations joins the drawing's and the
 * scene's own checks with penViolations, which needs just a pen and a drawing. Many rules depend
 * on the pen's mode, since a drag may hold things that must be let go once it ends.
 */
#include "interaction/ControllerInvariants.h"

#include <algorithm>

#include "interaction/SketchController.h"
#include "scene/DrawingInvariants.h"

namespace orlek {

namespace {

// Compares addresses without looking into the item, so it can be asked about a pointer the drawing
// no longer holds.
template <class T>
bool isPartOf(const DrawingList<T>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// Checks run on after a fault, so one bad state can give several sentences: a line held outside a
// drag and missing from the drawing gives two.
std::vector<std::string> penViolations(const PenState& pen, const Drawing& drawing) {
    const DrawingList<Line>& lines = drawing.lines();
    const DrawingList<Constraint>& constraints = drawing.constraints();
    std::vector<std::string> faults;
    // Relies on dragging being the last mode; one added after it would be reported as unknown.
    if (pen.mode > PenState::Mode::dragging) faults.push_back("the pen is in an unknown mode");
    if (pen.draggedLine != nullptr && pen.selectedConstraint != nullptr) {
        faults.push_back("the pen holds both a line and a constraint");
    }
    if (pen.mode != PenState::Mode::dragging) {
        if (pen.draggedLine != nullptr) faults.push_back("a line is picked outside a drag");
        if (pen.selectedConstraint != nullptr) {
            faults.push_back("a constraint is picked outside a drag");
        }
    }
    // Null means nothing is held, and must be let through before the search, which would not find
    // it.
    if (pen.draggedLine != nullptr && !isPartOf(lines, pen.draggedLine)) {
        faults.push_back("the dragged line is not in the drawing");
    }
    if (pen.selectedConstraint != nullptr && !isPartOf(constraints, pen.selectedConstraint)) {
        faults.push_back("the picked constraint is not in the drawing");
    }
    if (pen.draggedEnd < 0 || pen.draggedEnd > 2) {
        faults.push_back("the dragged endpoint is neither 0, 1 nor 2");
    }
    if (pen.width < 1 || pen.width > 5) faults.push_back("the pen width is outside 1 to 5");

    // One selected line is allowed in any mode, whereas a selected constraint is accepted only
    // during a drag.
    const auto selectedLines =
        std::count_if(lines.begin(), lines.end(), [](const Line* l) { return l->isSelected(); });
    if (selectedLines > 1) faults.push_back("more than one line is selected");
    if (pen.mode != PenState::Mode::dragging) {
        const bool anySelected = std::any_of(constraints.begin(), constraints.end(),
                                             [](const Constraint* c) { return c->isSelected(); });
        if (anySelected) faults.push_back("a constraint is selected outside a drag");
    }
    return faults;
}

std::vector<std::string> controllerViolations(SketchController& controller) {
    const Drawing& drawing = controller.drawing();
    std::vector<std::string> faults = drawingViolations(drawing);
    auto append = [&faults](std::vector<std::string> more) {
        faults.insert(faults.end(), more.begin(), more.end());
    };
    append(restingSceneViolations(controller.scene(), drawing));
    append(penViolations(controller.pen(), drawing));
    // A moved line may stay noted in the scene while the drag lasts; in any other mode it must be
    // null again.
    if (controller.pen().mode != PenState::Mode::dragging &&
        controller.scene().lastMoved() != nullptr) {
        faults.push_back("a revision is still due after the drag ended");
    }
    return faults;
}

}  // namespace orlek
