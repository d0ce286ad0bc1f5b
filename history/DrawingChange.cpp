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
std::unordered_set<std::int32_t> idsOf(const std::vector<Record>& records) {
    std::unordered_set<std::int32_t> ids;
    ids.reserve(records.size());
    for (const Record& record : records) ids.insert(record.serialId);
    return ids;
}

template <class Record>
std::int32_t idAfter(const std::vector<Record>& records, std::size_t index) {
    return index + 1 < records.size() ? records[index + 1].serialId : 0;
}

// Walks both sequences side by side. Objects keep their relative order, so
// an object found on one side only was removed or added there; one found on
// neither side at the same place is a line renumbered in place (or one
// removed and one added there, which puts back the same records). False when
// the order differs in a way no step makes.
template <class Record, class Same, class Out>
bool walk(const std::vector<Record>& before, const std::vector<Record>& after, bool pairUnmatched,
          Same same, Out& removed, Out& added,
          std::vector<DrawingChange::Rewritten<Record>>& rewritten) {
    const auto beforeIds = idsOf(before);
    const auto afterIds = idsOf(after);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() || j < after.size()) {
        const bool beforeGone = i < before.size() && afterIds.count(before[i].serialId) == 0;
        const bool afterNew = j < after.size() && beforeIds.count(after[j].serialId) == 0;
        if (beforeGone && afterNew && pairUnmatched) {
            rewritten.push_back({before[i], after[j]});
            ++i;
            ++j;
        } else if (beforeGone) {
            removed.push_back({before[i], idAfter(before, i)});
            ++i;
        } else if (afterNew) {
            added.push_back({after[j], idAfter(after, j)});
            ++j;
        } else if (i < before.size() && j < after.size() &&
                   before[i].serialId == after[j].serialId) {
            if (!same(before[i], after[j])) rewritten.push_back({before[i], after[j]});
            ++i;
            ++j;
        } else {
            return false;
        }
    }
    return true;
}

std::vector<std::int32_t> selectedIds(const DrawingState& state) {
    std::vector<std::int32_t> ids;
    for (const LineRecord& line : state.lines) {
        if (line.selected) ids.push_back(line.serialId);
    }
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
    return !whole && linesRemoved.empty() && linesAdded.empty() && linesRewritten.empty() &&
           constraintsRemoved.empty() && constraintsAdded.empty() && constraintsRewritten.empty();
}

std::size_t DrawingChange::memoryBytes() const {
    std::size_t bytes = sizeof(DrawingChange) + vectorBytes(linesRemoved) +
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

// The drawing's objects by id, kept up to date while a change is applied.
struct Index {
    std::unordered_map<std::int32_t, Line*> lines;
    std::unordered_map<std::int32_t, Constraint*> constraints;

    explicit Index(const Drawing& drawing) {
        lines.reserve(drawing.lines().size());
        for (Line* line : drawing.lines()) lines.emplace(line->serialId(), line);
        constraints.reserve(drawing.constraints().size());
        for (Constraint* constraint : drawing.constraints()) {
            constraints.emplace(constraint->serialId(), constraint);
        }
    }
    Line* line(std::int32_t id) const {
        auto it = lines.find(id);
        return it == lines.end() ? nullptr : it->second;
    }
    Constraint* constraint(std::int32_t id) const {
        auto it = constraints.find(id);
        return it == constraints.end() ? nullptr : it->second;
    }
};

void restoreWhole(Drawing& drawing, const DrawingState& state) {
    const std::int32_t spent = drawing.serialCounter();
    drawing.restore(state);
    drawing.setSerialCounter(std::max(spent, state.serialCounter));
}

void select(Drawing& drawing, const std::vector<std::int32_t>& ids, const Index& index) {
    for (Line* line : drawing.lines()) {
        if (line->isSelected()) line->setSelected(false);
    }
    for (std::int32_t id : ids) {
        if (Line* line = index.line(id)) line->setSelected(true);
    }
}

}  // namespace

void applyChange(Drawing& drawing, const DrawingChange& change, bool forward) {
    if (change.whole) {
        restoreWhole(drawing, forward ? change.wholeAfter : change.wholeBefore);
        select(drawing, forward ? change.selectedAfter : change.selectedBefore, Index(drawing));
        return;
    }
    const auto& linesGone = forward ? change.linesRemoved : change.linesAdded;
    const auto& linesBack = forward ? change.linesAdded : change.linesRemoved;
    const auto& constraintsGone = forward ? change.constraintsRemoved : change.constraintsAdded;
    const auto& constraintsBack = forward ? change.constraintsAdded : change.constraintsRemoved;
    Index index(drawing);

    // Constraints first off, so that removing a line takes no constraint the
    // change does not name; lines first back, so that constraints find them.
    for (const auto& placed : constraintsGone) {
        Constraint* constraint = index.constraint(placed.record.serialId);
        index.constraints.erase(placed.record.serialId);
        drawing.removeConstraint(constraint);
    }
    for (const auto& pair : change.constraintsRewritten) {
        const ConstraintRecord& from = forward ? pair.before : pair.after;
        const ConstraintRecord& to = forward ? pair.after : pair.before;
        if (Constraint* constraint = index.constraint(from.serialId)) {
            drawing.rewrite(*constraint, to);
        }
    }
    for (const auto& pair : change.linesRewritten) {
        const LineRecord& from = forward ? pair.before : pair.after;
        const LineRecord& to = forward ? pair.after : pair.before;
        if (Line* line = index.line(from.serialId)) {
            drawing.rewrite(*line, to);
            index.lines.erase(from.serialId);
            index.lines[to.serialId] = line;
        }
    }
    for (const auto& placed : linesGone) {
        Line* line = index.line(placed.record.serialId);
        index.lines.erase(placed.record.serialId);
        drawing.removeLine(line);
    }
    // Back to front: each goes before its successor, which is back already.
    for (auto it = linesBack.rbegin(); it != linesBack.rend(); ++it) {
        index.lines[it->record.serialId] = drawing.addLine(it->record, index.line(it->nextId));
    }
    for (auto it = constraintsBack.rbegin(); it != constraintsBack.rend(); ++it) {
        const ConstraintRecord& record = it->record;
        Line* lineB = record.lineB != 0 ? index.line(record.lineB) : nullptr;
        if (Constraint* constraint = drawing.addConstraint(record, index.line(record.lineA), lineB,
                                                           index.constraint(it->nextId))) {
            index.constraints[record.serialId] = constraint;
        }
    }
    select(drawing, forward ? change.selectedAfter : change.selectedBefore, index);
}

}  // namespace orlek
