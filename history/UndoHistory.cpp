#include "history/UndoHistory.h"

#include <algorithm>

#include <utility>

namespace orlek {

UndoHistory::UndoHistory(Drawing& drawing, Limits limits)
    : drawing_(drawing), limits_(limits), seen_(drawing) {}

void UndoHistory::reset() {
    seen_.reset();
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    // A fresh start, told apart from every earlier one.
    start_ = made_;
}

bool UndoHistory::record() {
    // Room for the step first: once the drawing is seen, nothing may fail.
    steps_.emplace_back();
    DrawingChange change;
    try {
        change = seen_.catchUp();
    } catch (...) {
        steps_.pop_back();
        throw;
    }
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

bool UndoHistory::recordStroke(const std::vector<LineRecord>& cut) {
    if (cut.empty()) return record();
    steps_.emplace_back();
    try {
        steps_.emplace_back();
    } catch (...) {
        steps_.pop_back();
        throw;
    }
    // The drawing between the two steps: as before, nothing selected (a
    // stroke's press deselects), and the lines as cut at its end.
    DrawingChange ink;
    DrawingChange beautification;
    try {
        ink = seen_.addInk(cut);
        try {
            beautification = seen_.catchUp();
        } catch (...) {
            seen_.takeBackInk(ink);
            throw;
        }
    } catch (...) {
        steps_.pop_back();
        steps_.pop_back();
        throw;
    }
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

DrawingState UndoHistory::recordedState() const {
    return seen_.state();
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
