#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Drawing.h"
#include "geometry/DrawingEdit.h"
#include "graphics/LineColor.h"

namespace orlek {

// One step of the undo history: what it did to the drawing, as the records
// of the objects it touched before and after (and, for Clear screen, the
// contents set aside whole); everything else is left out, so a step costs in
// proportion to what it changed. Selection is kept apart: it is put back
// with a step but never makes one.
struct DrawingChange {
    DrawingEdit edit;
    std::vector<std::int32_t> selectedBefore;  // ids of the selected lines, sorted
    std::vector<std::int32_t> selectedAfter;
    // Which step this is among all the history made (from 1): names the
    // drawing as it stands after the step.
    std::size_t number = 0;
    // The pen before and after the step (width 0: not known), so that undo
    // and redo leave the pen as it was at that point of the session.
    LineColor penColorBefore{};
    LineColor penColorAfter{};
    std::int32_t penWidthBefore = 0;
    std::int32_t penWidthAfter = 0;

    // Nothing but the selection differs.
    bool empty() const { return edit.empty(); }
    // Heap and object bytes the step holds, for the history's bound.
    std::size_t memoryBytes() const;
};

}  // namespace orlek
