#include "history/UndoHistory.h"

#include <algorithm>

#include <utility>

namespace orlek {

UndoHistory::UndoHistory(Drawing& drawing, Limits limits)
    : drawing_(drawing), limits_(limits), seen_(drawing.state()) {}

void UndoHistory::reset() {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    seen_ = drawing_.state();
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

bool UndoHistory::record() {
    // Most calls find nothing new: a walk without a copy tells.
    if (unchanged()) return false;
    DrawingState now = drawing_.state();
    DrawingChange change = diffStates(seen_, now);
    seen_ = std::move(now);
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
    // The drawing between the two steps: as before, nothing selected (a
    // stroke's press deselects), and the lines as cut at its end.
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

bool UndoHistory::undo() {
    record();
    if (done_ == 0) return false;
    --done_;
    applyChange(drawing_, steps_[done_], false);
    seen_ = drawing_.state();
    return true;
}

bool UndoHistory::redo() {
    // A change not yet recorded would be lost under the redone step.
    if (record() || done_ == steps_.size()) return false;
    applyChange(drawing_, steps_[done_], true);
    ++done_;
    seen_ = drawing_.state();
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
