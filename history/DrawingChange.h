#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/Drawing.h"

namespace orlek {

struct SetAside;

// What one step did to the drawing, as the records of the objects it touched
// before and after; everything else is left out, so a step costs in
// proportion to what it changed. Selection is kept apart: it is put back
// with a step but never makes one.
struct DrawingChange {
    // An object that exists on one side only, with the id of the object that
    // follows it on that side (0 at the end), so it goes back in its place.
    template <class Record>
    struct Placed {
        Record record;
        std::int32_t nextId = 0;
    };
    template <class Record>
    struct Rewritten {
        Record before;
        Record after;
    };

    std::vector<Placed<LineRecord>> linesRemoved;  // in the order before
    std::vector<Placed<LineRecord>> linesAdded;    // in the order after
    std::vector<Rewritten<LineRecord>> linesRewritten;
    std::vector<Placed<ConstraintRecord>> constraintsRemoved;
    std::vector<Placed<ConstraintRecord>> constraintsAdded;
    std::vector<Rewritten<ConstraintRecord>> constraintsRewritten;
    std::vector<std::int32_t> selectedBefore;  // ids of the selected lines
    std::vector<std::int32_t> selectedAfter;
    // Everything the drawing held before the step, set aside whole instead
    // of listed (Clear screen): the drawing's objects and the history's
    // records of them, held here while the step is done and back in the
    // drawing while it is undone. Whatever else the step lists comes after
    // the setting aside. Its size, for the history's bound, as when made.
    std::shared_ptr<SetAside> aside;
    std::size_t asideLines = 0;
    std::size_t asideConstraints = 0;
    std::size_t asideBytes = 0;
    // A change that could not be followed object by object is kept whole.
    bool whole = false;
    DrawingState wholeBefore;
    DrawingState wholeAfter;
    // The pen before and after the step (width 0: not known), so that undo
    // and redo leave the pen as it was at that point of the session.
    // Which step this is among all the history made (from 1): names the
    // drawing as it stands after the step.
    std::size_t number = 0;
    LineColor penColorBefore{};
    LineColor penColorAfter{};
    std::int32_t penWidthBefore = 0;
    std::int32_t penWidthAfter = 0;

    // Nothing but the selection differs.
    bool empty() const;
    // Heap and object bytes the step holds, for the history's bound.
    std::size_t memoryBytes() const;
};

// The change that takes `before` to `after`, found by comparing them whole.
// Both list lines in drawing order and constraints in registration order; ids
// are never reused, and a line keeps its place when it is renumbered.
DrawingChange diffStates(const DrawingState& before, const DrawingState& after);

// Takes the drawing from the change's before to its after (forward) or back.
// The drawing must be as the change left it on the side it starts from, but
// for the selection, which is `selectedNow` (line ids). The serial counter
// never goes back: ids handed out stay spent.
// A step that sets the contents aside has `swapContents` do it (forward:
// once the selection is taken off; back: once the rest is undone, before the
// selection is put back).
void applyChange(Drawing& drawing, const DrawingChange& change, bool forward,
                 const std::vector<std::int32_t>& selectedNow,
                 const std::function<void()>& swapContents = {});

// The records a step set aside, in their order, as the records of removed
// objects (each with nextId 0): what a step listing every object would hold.
// False when they are not at hand: the step is undone and they are back in
// the drawing.
bool listAside(const DrawingChange& change, std::vector<DrawingChange::Placed<LineRecord>>& lines,
               std::vector<DrawingChange::Placed<ConstraintRecord>>& constraints);

}  // namespace orlek
