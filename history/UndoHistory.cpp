#include "history/UndoHistory.h"

#include <algorithm>
#include <utility>

namespace orlek {

UndoHistory::UndoHistory(Drawing& drawing, Limits limits)
    : drawing_(drawing), limits_(limits), selected_(drawing.selectedIds()) {
    drawing_.keepJournal(true);
}

UndoHistory::~UndoHistory() {
    drawing_.keepJournal(false);
}

void UndoHistory::reset() {
    std::vector<std::int32_t> selected = drawing_.selectedIds();
    if (walk_) walked_ = drawing_.state();
    drawing_.dropJournal();
    selected_.swap(selected);
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    // A fresh start, told apart from every earlier one.
    start_ = made_;
}

bool UndoHistory::record() {
    // Room for the step first: once the journal is committed, nothing may fail.
    steps_.emplace_back();
    DrawingChange change;
    std::vector<std::int32_t> selected;
    try {
        change.edit = drawing_.readJournal();
        change.selectedBefore = selected_;
        change.selectedAfter = drawing_.selectedIds();
        selected = change.selectedAfter;
        if (walk_) checkWalk({&change});
    } catch (...) {
        steps_.pop_back();
        throw;
    }
    drawing_.commitJournal(change.edit);
    selected_.swap(selected);
    if (change.empty()) {
        steps_.pop_back();
        // Redoing the newest step brings back the selection that followed it.
        if (done_ > 0 && done_ == steps_.size()) {
            steps_.back().selectedAfter = std::move(change.selectedAfter);
        }
        return false;
    }
    steps_.back() = std::move(change);
    settle(1);
    return true;
}

bool UndoHistory::recordStroke(const std::vector<ObjectRecord>& cut) {
    if (cut.empty()) return record();
    steps_.emplace_back();
    try {
        steps_.emplace_back();
    } catch (...) {
        steps_.pop_back();
        throw;
    }
    // The drawing between the two steps: as before, nothing selected (a
    // stroke's press deselects), and the lines as cut at the end.
    DrawingChange ink;
    DrawingChange beautification;
    std::vector<std::int32_t> selected;
    try {
        ObjectImages& lines = ink.edit.parts.emplace_back();
        lines.added.reserve(cut.size());
        for (const ObjectRecord& record : cut) lines.added.push_back({unselected(record), 0});
        ink.selectedBefore = selected_;
        beautification.edit = drawing_.readJournal(cut);
        beautification.selectedAfter = drawing_.selectedIds();
        selected = beautification.selectedAfter;
        if (walk_) checkWalk({&ink, &beautification});
    } catch (...) {
        steps_.pop_back();
        steps_.pop_back();
        throw;
    }
    drawing_.commitJournal(beautification.edit);
    selected_.swap(selected);
    if (beautification.empty()) {
        // Nothing moved and nothing was found: one step is enough.
        steps_.pop_back();
        ink.selectedAfter = std::move(beautification.selectedAfter);
        steps_.back() = std::move(ink);
        settle(1);
        return true;
    }
    steps_[steps_.size() - 2] = std::move(ink);
    steps_.back() = std::move(beautification);
    settle(2);
    return true;
}

void UndoHistory::rollBack() {
    drawing_.rollBackJournal();
}

DrawingState UndoHistory::recordedState() const {
    return drawing_.journalStartState();
}

bool UndoHistory::seesTheDrawing() const {
    return !drawing_.journalShowsChange() && (!walk_ || walked_ == drawing_.state());
}

void UndoHistory::setWalkEveryTime(bool walk) {
    walk_ = walk;
    walkAgreed_ = true;
    walked_ = walk ? drawing_.journalStartState() : DrawingState{};
}

bool UndoHistory::undo() {
    record();
    if (done_ == 0) return false;
    apply(steps_[done_ - 1], false);
    --done_;
    return true;
}

bool UndoHistory::redo() {
    // A change not yet recorded would be lost under the redone step.
    if (record() || done_ == steps_.size()) return false;
    apply(steps_[done_], true);
    ++done_;
    return true;
}

void UndoHistory::apply(DrawingChange& step, bool forward) {
    // The journal writes this down as it goes: should it fail part way,
    // rollBack() takes the drawing back to where it started.
    const std::vector<std::int32_t>& selection = forward ? step.selectedAfter : step.selectedBefore;
    std::vector<std::int32_t> selected = selection;
    drawing_.applyEdit(step.edit, forward);
    drawing_.selectOnly(selection);
    if (walk_) walked_ = drawing_.state();
    drawing_.dropJournal();
    selected_.swap(selected);
}

namespace {

std::vector<std::int32_t> selectedIn(const DrawingState& state) {
    std::vector<std::int32_t> ids;
    for (const LineRecord& line : state.lines) {
        if (line.selected) ids.push_back(line.serialId);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Lines and constraints, the selection aside.
bool sameDrawn(DrawingState a, DrawingState b) {
    for (DrawingState* state : {&a, &b}) {
        for (LineRecord& line : state->lines) line.selected = false;
    }
    return a.lines == b.lines && a.constraints == b.constraints;
}

}  // namespace

void UndoHistory::checkWalk(const std::vector<const DrawingChange*>& made) {
    DrawingState after = drawing_.state();
    if (made.size() == 1 && made.front()->empty()) {
        // No step: nothing but the selection may have changed.
        walkAgreed_ =
            walkAgreed_ && drawing_.journalStartState() == walked_ && sameDrawn(after, walked_);
        walked_ = std::move(after);
        return;
    }
    bool agreed = drawing_.journalStartState() == walked_;
    agreed = agreed && made.front()->selectedBefore == selectedIn(walked_) &&
             made.back()->selectedAfter == selectedIn(after);
    bool asides = false;
    for (const DrawingChange* step : made) asides = asides || !step->edit.asides.empty();
    if (!asides) {
        // What was set aside lives in the drawing itself; the rest is taken
        // through the steps on a copy.
        Drawing copy;
        copy.restore(after);
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            copy.applyEdit(const_cast<DrawingEdit&>((*it)->edit), false);
        }
        agreed = agreed && sameDrawn(copy.state(), walked_);
        for (const DrawingChange* step : made) {
            copy.applyEdit(const_cast<DrawingEdit&>(step->edit), true);
        }
        agreed = agreed && sameDrawn(copy.state(), after);
    }
    // Every object a step lists changed.
    for (const DrawingChange* step : made) {
        for (const ObjectImages& part : step->edit.parts) {
            for (const auto& [was, now] : part.rewritten) {
                agreed = agreed && !sameButSelection(was, now);
            }
        }
    }
    walkAgreed_ = walkAgreed_ && agreed;
    walked_ = std::move(after);
}

void UndoHistory::settle(std::size_t added) {
    // The new steps were put at the end, behind those that could be redone,
    // which they now drop; none of this allocates.
    const std::size_t redoable = steps_.size() - added - done_;
    for (std::size_t i = 0; i < redoable; ++i) bytes_ -= steps_[done_ + i].memoryBytes();
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_),
                 steps_.begin() + static_cast<std::ptrdiff_t>(done_ + redoable));
    for (std::size_t i = 0; i < added; ++i) {
        bytes_ += steps_[done_].memoryBytes();
        ++made_;
        steps_[done_].number = made_;
        ++done_;
    }
    while (steps_.size() > 1 && (steps_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
        bytes_ -= steps_.front().memoryBytes();
        start_ = steps_.front().number;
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
