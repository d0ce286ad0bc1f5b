#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Drawing.h"

namespace orlek {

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
    // A change that could not be followed object by object is kept whole.
    bool whole = false;
    DrawingState wholeBefore;
    DrawingState wholeAfter;
    // The pen before and after the step (width 0: not known), so that undo
    // and redo leave the pen as it was at that point of the session.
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
void applyChange(Drawing& drawing, const DrawingChange& change, bool forward,
                 const std::vector<std::int32_t>& selectedNow);

}  // namespace orlek
