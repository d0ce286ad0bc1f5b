#include "history/UndoHistory.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace orlek {

UndoHistory::UndoHistory(Drawing& drawing, Limits limits) : drawing_(drawing), limits_(limits) {
    seeWholeDrawing();
}

void UndoHistory::reset() {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    seeWholeDrawing();
}

namespace {

std::vector<LineRecord> lineRecords(const Drawing& drawing) {
    std::vector<LineRecord> lines;
    lines.reserve(drawing.lines().size());
    for (const Line* line : drawing.lines()) lines.push_back(recordOf(*line));
    return lines;
}

bool sameLines(const ConstraintRecord& a, const ConstraintRecord& b) {
    return a.kind == b.kind && a.lineA == b.lineA && a.lineB == b.lineB &&
           a.connectionType == b.connectionType;
}

}  // namespace

void UndoHistory::indexSeen() {
    seenConstraintAt_.clear();
    seenConstraintAt_.reserve(seen_.constraints.size());
    for (std::size_t i = 0; i < seen_.constraints.size(); ++i) {
        seenConstraintAt_[seen_.constraints[i].serialId] = i;
    }
    // Ids shared by two constraints (a document may bring them) leave only
    // the walk of the whole drawing.
    seenIndexed_ = seenConstraintAt_.size() == seen_.constraints.size();
}

void UndoHistory::seeWholeDrawing() {
    seen_ = drawing_.state();
    indexSeen();
    drawing_.takeConstraintChanges();
}

bool UndoHistory::unchanged() const {
    if (drawing_.lines().size() != seen_.lines.size() ||
        drawing_.constraints().size() != seen_.constraints.size()) {
        return false;
    }
    auto seenLine = seen_.lines.begin();
    for (const Line* line : drawing_.lines()) {
        const LineRecord& was = *seenLine++;
        if (line->serialId() != was.serialId || line->p1() != was.p1 || line->p2() != was.p2 ||
            line->isSelected() != was.selected || line->color() != was.color ||
            line->width() != was.width || line->label() != was.label) {
            return false;
        }
    }
    auto seenConstraint = seen_.constraints.begin();
    for (const Constraint* constraint : drawing_.constraints()) {
        if (!(recordOf(*constraint) == *seenConstraint++)) return false;
    }
    return true;
}

bool UndoHistory::constraintDelta(const Drawing::ConstraintChanges& changes,
                                  ConstraintDelta& delta) const {
    if (changes.everything || !seenIndexed_ || walkEveryTime_) return false;
    std::vector<std::pair<std::size_t, const Constraint*>> kept;
    std::vector<std::size_t> removed;
    std::unordered_set<const Constraint*> added;
    for (const auto& [id, now] : changes.ids) {
        const auto seen = seenConstraintAt_.find(id);
        if (now != nullptr && now->serialId() != id) return false;
        if (seen != seenConstraintAt_.end()) {
            if (now == nullptr) {
                removed.push_back(seen->second);
            } else {
                kept.emplace_back(seen->second, now);
            }
        } else if (now != nullptr) {
            added.insert(now);
        }
    }
    // The others keep their order; the added ones are the last of the
    // drawing's constraints.
    const auto& constraints = drawing_.constraints();
    if (seen_.constraints.size() - removed.size() + added.size() != constraints.size()) {
        return false;
    }
    // Each removed one goes back before the first later one that stayed.
    std::sort(removed.begin(), removed.end());
    for (std::size_t k = 0; k < removed.size(); ++k) {
        std::size_t next = removed[k] + 1;
        for (std::size_t j = k + 1; j < removed.size() && removed[j] == next; ++j) ++next;
        const std::int32_t nextId =
            next < seen_.constraints.size() ? seen_.constraints[next].serialId : 0;
        delta.removed.push_back({seen_.constraints[removed[k]], nextId});
    }
    delta.added.resize(added.size());
    auto it = constraints.end();
    for (std::size_t k = added.size(); k-- > 0;) {
        --it;
        if (added.count(*it) == 0) return false;
        delta.added[k] = {recordOf(**it), 0};
    }
    std::sort(kept.begin(), kept.end());
    for (const auto& [at, now] : kept) {
        ConstraintRecord after = recordOf(*now);
        const ConstraintRecord& before = seen_.constraints[at];
        if (after == before) continue;
        if (!sameLines(before, after)) return false;  // kept whole by the walk
        delta.rewritten.push_back({before, std::move(after)});
    }
    return true;
}

void UndoHistory::takeIn(std::vector<LineRecord> lines, ConstraintDelta& delta,
                         DrawingChange& change) {
    for (const auto& pair : delta.rewritten) {
        seen_.constraints[seenConstraintAt_.at(pair.after.serialId)] = pair.after;
    }
    if (!delta.removed.empty()) {
        // Closes the gaps; only the constraints after the first one move.
        for (const auto& placed : delta.removed) seenConstraintAt_.erase(placed.record.serialId);
        auto& records = seen_.constraints;
        std::size_t kept = 0;
        while (seenConstraintAt_.count(records[kept].serialId) != 0) ++kept;
        for (std::size_t i = kept; i < records.size(); ++i) {
            const auto at = seenConstraintAt_.find(records[i].serialId);
            if (at == seenConstraintAt_.end()) continue;
            at->second = kept;
            if (kept != i) records[kept] = std::move(records[i]);
            ++kept;
        }
        records.resize(kept);
    }
    for (const auto& placed : delta.added) {
        seenConstraintAt_[placed.record.serialId] = seen_.constraints.size();
        seen_.constraints.push_back(placed.record);
    }
    seen_.lines = std::move(lines);
    seen_.serialCounter = drawing_.serialCounter();
    change.constraintsRemoved = std::move(delta.removed);
    change.constraintsRewritten = std::move(delta.rewritten);
    change.constraintsAdded = std::move(delta.added);
}

bool UndoHistory::record() {
    const Drawing::ConstraintChanges changes = drawing_.takeConstraintChanges();
    ConstraintDelta delta;
    if (!constraintDelta(changes, delta)) return recordWhole();
    // The constraints changed only so: the lines are walked, the constraints
    // not.
    std::vector<LineRecord> lines = lineRecords(drawing_);
    if (delta.empty() && lines == seen_.lines) return false;
    DrawingChange change = diffStates({seen_.lines, {}, 0}, {lines, {}, 0});
    if (change.whole) return recordWhole();
    takeIn(std::move(lines), delta, change);
    return pushOrNoteSelection(std::move(change));
}

bool UndoHistory::recordWhole() {
    // Most calls find nothing new: a walk without a copy tells.
    if (unchanged()) return false;
    DrawingState now = drawing_.state();
    DrawingChange change = diffStates(seen_, now);
    seen_ = std::move(now);
    indexSeen();
    return pushOrNoteSelection(std::move(change));
}

bool UndoHistory::pushOrNoteSelection(DrawingChange change) {
    if (change.empty()) {
        // Redoing the newest step brings back the selection that followed it.
        if (done_ > 0 && done_ == steps_.size()) {
            steps_.back().selectedAfter = std::move(change.selectedAfter);
        }
        return false;
    }
    push(std::move(change));
    return true;
}

bool UndoHistory::recordStroke(const std::vector<LineRecord>& cut) {
    if (cut.empty()) return record();
    const Drawing::ConstraintChanges changes = drawing_.takeConstraintChanges();
    ConstraintDelta delta;
    if (!constraintDelta(changes, delta)) return recordStrokeWhole(cut);
    // The drawing between the two steps: as before, nothing selected (a
    // stroke's press deselects), and the lines as cut at its end.
    const DrawingState before{seen_.lines, {}, 0};
    DrawingState inked = before;
    for (LineRecord& line : inked.lines) line.selected = false;
    for (LineRecord line : cut) {
        line.selected = false;
        inked.lines.push_back(std::move(line));
    }
    std::vector<LineRecord> lines = lineRecords(drawing_);
    DrawingChange ink = diffStates(before, inked);
    DrawingChange beautification = diffStates(inked, {lines, {}, 0});
    if (ink.whole || beautification.whole) return recordStrokeWhole(cut);
    takeIn(std::move(lines), delta, beautification);
    if (beautification.empty()) {
        // Nothing moved and nothing was found: one step is enough.
        ink.selectedAfter = beautification.selectedAfter;
        push(std::move(ink));
        return true;
    }
    push(std::move(ink));
    push(std::move(beautification));
    return true;
}

bool UndoHistory::recordStrokeWhole(const std::vector<LineRecord>& cut) {
    DrawingState inked = seen_;
    for (LineRecord& line : inked.lines) line.selected = false;
    for (LineRecord line : cut) {
        line.selected = false;
        inked.lines.push_back(std::move(line));
    }
    DrawingState now = drawing_.state();
    DrawingChange ink = diffStates(seen_, inked);
    DrawingChange beautification = diffStates(inked, now);
    seen_ = std::move(now);
    indexSeen();
    if (beautification.empty()) {
        ink.selectedAfter = beautification.selectedAfter;
        push(std::move(ink));
        return true;
    }
    push(std::move(ink));
    push(std::move(beautification));
    return true;
}

bool UndoHistory::undo() {
    record();
    if (done_ == 0) return false;
    --done_;
    applyChange(drawing_, steps_[done_], false);
    seeWholeDrawing();
    return true;
}

bool UndoHistory::redo() {
    // A change not yet recorded would be lost under the redone step.
    if (record() || done_ == steps_.size()) return false;
    applyChange(drawing_, steps_[done_], true);
    ++done_;
    seeWholeDrawing();
    return true;
}

void UndoHistory::push(DrawingChange change) {
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().memoryBytes();
        steps_.pop_back();
    }
    bytes_ += change.memoryBytes();
    steps_.push_back(std::move(change));
    ++done_;
    ++made_;
    while (steps_.size() > 1 && (steps_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
        bytes_ -= steps_.front().memoryBytes();
        steps_.pop_front();
        --done_;
    }
}

void UndoHistory::notePen(std::size_t since, LineColor colorBefore, std::int32_t widthBefore,
                          LineColor colorAfter, std::int32_t widthAfter) {
    const std::size_t count = std::min(made_ - since, steps_.size());
    for (std::size_t i = steps_.size() - count; i < steps_.size(); ++i) {
        steps_[i].penColorBefore = colorBefore;
        steps_[i].penWidthBefore = widthBefore;
        steps_[i].penColorAfter = colorAfter;
        steps_[i].penWidthAfter = widthAfter;
    }
}

void UndoHistory::notePenHere(LineColor color, std::int32_t width) {
    if (done_ > 0) {
        steps_[done_ - 1].penColorAfter = color;
        steps_[done_ - 1].penWidthAfter = width;
    }
    if (done_ < steps_.size()) {
        steps_[done_].penColorBefore = color;
        steps_[done_].penWidthBefore = width;
    }
}

}  // namespace orlek
