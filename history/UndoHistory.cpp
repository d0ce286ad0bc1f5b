#include "history/UndoHistory.h"

#include <algorithm>

#include <utility>

namespace orlek {

UndoHistory::UndoHistory(Drawing& drawing, Limits limits)
    : drawing_(drawing), limits_(limits), seen_(drawing) {}

void UndoHistory::reset() {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    // A fresh start, told apart from every earlier one.
    start_ = made_;
    seen_.reset();
}

bool UndoHistory::record() {
    DrawingChange change = seen_.catchUp();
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
    DrawingChange ink = seen_.addInk(cut);
    DrawingChange beautification = seen_.catchUp();
    if (beautification.empty()) {
        // Nothing moved and nothing was found: one step is enough.
        ink.selectedAfter = std::move(beautification.selectedAfter);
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
    apply(steps_[done_], false);
    return true;
}

bool UndoHistory::redo() {
    // A change not yet recorded would be lost under the redone step.
    if (record() || done_ == steps_.size()) return false;
    apply(steps_[done_], true);
    ++done_;
    return true;
}

void UndoHistory::apply(const DrawingChange& step, bool forward) {
    const auto swapContents = [this, &step, forward] {
        seen_.catchUp();  // the selection taken off, or the rest undone
        if (forward) {
            seen_.setAside(*step.aside);
        } else {
            seen_.putBack(*step.aside);
        }
    };
    applyChange(drawing_, step, forward, seen_.selectedIds(), swapContents);
    seen_.catchUp();
}

void UndoHistory::push(DrawingChange change) {
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().memoryBytes();
        steps_.pop_back();
    }
    bytes_ += change.memoryBytes();
    ++made_;
    change.number = made_;
    steps_.push_back(std::move(change));
    ++done_;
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
