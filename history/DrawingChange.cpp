#include "history/DrawingChange.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace orlek {
namespace {

bool sameButSelection(const LineRecord& a, const LineRecord& b) {
    return a.serialId == b.serialId && a.p1 == b.p1 && a.p2 == b.p2 && a.color == b.color &&
           a.width == b.width && a.label == b.label;
}

bool sameLines(const ConstraintRecord& a, const ConstraintRecord& b) {
    return a.kind == b.kind && a.lineA == b.lineA && a.lineB == b.lineB &&
           a.connectionType == b.connectionType;
}

template <class Record>
std::unordered_set<std::int32_t> idsOf(const std::vector<Record>& records, std::size_t from) {
    std::unordered_set<std::int32_t> ids;
    ids.reserve(records.size() - from);
    for (std::size_t i = from; i < records.size(); ++i) ids.insert(records[i].serialId);
    return ids;
}

// For each object that is on one side only, the id on that side of the first
// later object that is on both sides (0 at the end): it goes back in front of
// that one, after the others of its run, which go back in order.
template <class Record, class Out>
void placeRun(const std::vector<Record>& records, std::size_t from, Out& placed,
              const std::vector<std::size_t>& at) {
    std::vector<char> alone(records.size() - from, 0);
    for (std::size_t index : at) alone[index - from] = 1;
    std::int32_t survivor = 0;
    std::size_t next = placed.size();
    for (std::size_t i = records.size(); i-- > from;) {
        if (alone[i - from]) {
            placed[--next].nextId = survivor;
        } else {
            survivor = records[i].serialId;
        }
    }
}

// Walks both sequences side by side. Objects keep their relative order, so
// an object found on one side only was removed or added there; one found on
// neither side at the same place is a line renumbered in place (or one
// removed and one added there, which puts back the same records). False when
// the order differs in a way no step makes. Where both sides hold the same
// objects, as they mostly do, the walk needs no lookup.
template <class Record, class Same, class Out>
bool walk(const std::vector<Record>& before, const std::vector<Record>& after, bool pairUnmatched,
          Same same, Out& removed, Out& added,
          std::vector<DrawingChange::Rewritten<Record>>& rewritten) {
    std::size_t i = 0;
    std::size_t j = 0;
    for (; i < before.size() && j < after.size() && before[i].serialId == after[j].serialId;
         ++i, ++j) {
        if (!same(before[i], after[j])) rewritten.push_back({before[i], after[j]});
    }
    if (i == before.size() && j == after.size()) return true;
    const std::size_t beforeFrom = i;
    const std::size_t afterFrom = j;
    const auto beforeIds = idsOf(before, beforeFrom);
    const auto afterIds = idsOf(after, afterFrom);
    std::vector<std::size_t> removedAt;
    std::vector<std::size_t> addedAt;
    while (i < before.size() || j < after.size()) {
        const bool beforeGone = i < before.size() && afterIds.count(before[i].serialId) == 0;
        const bool afterNew = j < after.size() && beforeIds.count(after[j].serialId) == 0;
        if (beforeGone && afterNew && pairUnmatched) {
            rewritten.push_back({before[i], after[j]});
            ++i;
            ++j;
        } else if (beforeGone) {
            removed.push_back({before[i], 0});
            removedAt.push_back(i++);
        } else if (afterNew) {
            added.push_back({after[j], 0});
            addedAt.push_back(j++);
        } else if (i < before.size() && j < after.size() &&
                   before[i].serialId == after[j].serialId) {
            if (!same(before[i], after[j])) rewritten.push_back({before[i], after[j]});
            ++i;
            ++j;
        } else {
            return false;
        }
    }
    placeRun(before, beforeFrom, removed, removedAt);
    placeRun(after, afterFrom, added, addedAt);
    return true;
}

std::vector<std::int32_t> selectedIds(const DrawingState& state) {
    std::vector<std::int32_t> ids;
    for (const LineRecord& line : state.lines) {
        if (line.selected) ids.push_back(line.serialId);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

template <class Record>
std::size_t vectorBytes(const std::vector<Record>& records) {
    return records.capacity() * sizeof(Record);
}

std::size_t labelBytes(const LineRecord& record) {
    return record.label.capacity() > 15 ? record.label.capacity() : 0;
}

}  // namespace

bool DrawingChange::empty() const {
    return !whole && !aside && linesRemoved.empty() && linesAdded.empty() &&
           linesRewritten.empty() && constraintsRemoved.empty() && constraintsAdded.empty() &&
           constraintsRewritten.empty();
}

std::size_t DrawingChange::memoryBytes() const {
    std::size_t bytes = sizeof(DrawingChange) + asideBytes + vectorBytes(linesRemoved) +
                        vectorBytes(linesAdded) + vectorBytes(linesRewritten) +
                        vectorBytes(constraintsRemoved) + vectorBytes(constraintsAdded) +
                        vectorBytes(constraintsRewritten) + vectorBytes(selectedBefore) +
                        vectorBytes(selectedAfter);
    for (const auto& placed : linesRemoved) bytes += labelBytes(placed.record);
    for (const auto& placed : linesAdded) bytes += labelBytes(placed.record);
    for (const auto& pair : linesRewritten) {
        bytes += labelBytes(pair.before) + labelBytes(pair.after);
    }
    if (whole) {
        bytes += vectorBytes(wholeBefore.lines) + vectorBytes(wholeBefore.constraints) +
                 vectorBytes(wholeAfter.lines) + vectorBytes(wholeAfter.constraints);
    }
    return bytes;
}

DrawingChange diffStates(const DrawingState& before, const DrawingState& after) {
    DrawingChange change;
    change.selectedBefore = selectedIds(before);
    change.selectedAfter = selectedIds(after);
    const bool linesOk = walk(before.lines, after.lines, true, sameButSelection,
                              change.linesRemoved, change.linesAdded, change.linesRewritten);
    const bool constraintsOk =
        linesOk &&
        walk(
            before.constraints, after.constraints, false,
            [](const ConstraintRecord& a, const ConstraintRecord& b) { return a == b; },
            change.constraintsRemoved, change.constraintsAdded, change.constraintsRewritten);
    bool kept = constraintsOk;
    for (const auto& pair : change.constraintsRewritten) {
        kept = kept && sameLines(pair.before, pair.after);
    }
    if (!kept) {
        // Never made by the drawing's own calls; kept whole rather than wrong.
        DrawingChange whole;
        whole.whole = true;
        whole.wholeBefore = before;
        whole.wholeAfter = after;
        whole.selectedBefore = std::move(change.selectedBefore);
        whole.selectedAfter = std::move(change.selectedAfter);
        return whole;
    }
    return change;
}

namespace {

void restoreWhole(Drawing& drawing, const DrawingState& state) {
    const std::int32_t spent = drawing.serialCounter();
    drawing.restore(state);
    drawing.setSerialCounter(std::max(spent, state.serialCounter));
}

void selectLines(Drawing& drawing, const std::vector<std::int32_t>& ids, bool selected) {
    for (const std::int32_t id : ids) {
        if (Line* line = drawing.findLine(id)) line->setSelected(selected);
    }
}

}  // namespace

void applyChange(Drawing& drawing, const DrawingChange& change, bool forward,
                 const std::vector<std::int32_t>& selectedNow,
                 const std::function<void()>& swapContents) {
    const auto& selected = forward ? change.selectedAfter : change.selectedBefore;
    if (change.whole) {
        restoreWhole(drawing, forward ? change.wholeAfter : change.wholeBefore);
        for (Line* line : drawing.lines()) line->setSelected(false);
        selectLines(drawing, selected, true);
        return;
    }
    selectLines(drawing, selectedNow, false);
    const bool swaps = change.aside != nullptr && swapContents;
    if (swaps && forward) swapContents();
    const auto& linesGone = forward ? change.linesRemoved : change.linesAdded;
    const auto& linesBack = forward ? change.linesAdded : change.linesRemoved;
    const auto& constraintsGone = forward ? change.constraintsRemoved : change.constraintsAdded;
    const auto& constraintsBack = forward ? change.constraintsAdded : change.constraintsRemoved;

    // Everything goes (Clear screen done again): emptying the drawing at once
    // spares taking each object off its lines and out of the spatial index.
    if (!linesGone.empty() && linesGone.size() == drawing.lines().size() &&
        constraintsGone.size() == drawing.constraints().size() && change.linesRewritten.empty() &&
        change.constraintsRewritten.empty()) {
        drawing.clear();
    } else {
        // Constraints first off, so that removing a line takes no constraint
        // the change does not name.
        for (const auto& placed : constraintsGone) {
            drawing.removeConstraint(drawing.findConstraint(placed.record.serialId));
        }
        for (const auto& pair : change.constraintsRewritten) {
            const ConstraintRecord& from = forward ? pair.before : pair.after;
            const ConstraintRecord& to = forward ? pair.after : pair.before;
            if (Constraint* constraint = drawing.findConstraint(from.serialId)) {
                drawing.rewrite(*constraint, to);
            }
        }
        // Renumbered lines take their ids first: the lines put back below are
        // placed by the ids of this side.
        for (const auto& pair : change.linesRewritten) {
            const LineRecord& from = forward ? pair.before : pair.after;
            const LineRecord& to = forward ? pair.after : pair.before;
            if (Line* line = drawing.findLine(from.serialId)) drawing.rewrite(*line, to);
        }
        for (const auto& placed : linesGone) {
            drawing.removeLine(drawing.findLine(placed.record.serialId));
        }
    }
    // Lines first back, so that constraints find them.
    for (const auto& placed : linesBack) {
        drawing.addLine(placed.record, drawing.findLine(placed.nextId));
    }
    for (const auto& placed : constraintsBack) {
        const ConstraintRecord& record = placed.record;
        drawing.addConstraint(record, drawing.findLine(record.lineA),
                              record.lineB != 0 ? drawing.findLine(record.lineB) : nullptr,
                              drawing.findConstraint(placed.nextId));
    }
    if (swaps && !forward) swapContents();
    selectLines(drawing, selected, true);
}

}  // namespace orlek
