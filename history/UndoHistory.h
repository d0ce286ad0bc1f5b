#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "geometry/Drawing.h"
#include "history/DrawingChange.h"
#include "history/SeenDrawing.h"

namespace orlek {

// The steps that can be taken back and done again, each the change one
// gesture or command made to the drawing. A drag records once, at its end,
// so its many moves make one step.
//
// Finding what a step changed follows the drawing's log of the objects whose
// records changed, against the history's own record of the drawing as last
// seen: a step holds only the records of what it touched. Undo and redo put
// those records back in place, ids and all, at a cost in proportion to the
// step; ids handed out since stay spent. Clear screen sets the drawing's
// contents aside whole, with the history's records of them, and its undo
// puts them back: O(1) whatever the drawing held.
//
// Bounded: the oldest steps go when there are more than `maxSteps` or they
// hold more than `maxBytes` together (the newest step is always kept).
//
// The history refers to the drawing it is given, which must outlive it.
class UndoHistory {
  public:
    struct Limits {
        std::size_t maxSteps = 1000;
        std::size_t maxBytes = std::size_t{64} << 20;
    };

    explicit UndoHistory(Drawing& drawing) : UndoHistory(drawing, Limits{}) {}
    UndoHistory(Drawing& drawing, Limits limits);
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Forgets every step; the drawing as it is now is where undo stops.
    void reset();
    // Makes what changed since the last record one step, dropping the steps
    // that could be redone; nothing when only the selection changed. True
    // when a step was made.
    bool record();
    // The same for a finished stroke, given its lines as the segmenter cut
    // them: the ink and its beautification become two steps, so that the
    // first undo leaves the lines as they were cut.
    bool recordStroke(const std::vector<LineRecord>& cut);

    // The drawing as last recorded (or undone, or redone): what a gesture
    // that could not be finished goes back to. Out of memory, record() and
    // recordStroke() throw with the drawing still unrecorded and the
    // history as it was.
    DrawingState recordedState() const;

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // False when there is nothing to take back (or do again).
    bool undo();
    bool redo();

    std::size_t undoCount() const { return done_; }
    // Steps made since the history began (dropped ones included): a caller
    // compares two readings to find the steps a call made.
    std::size_t stepsMade() const { return made_; }
    // The step at `index` (0 the oldest kept); undoCount() - 1 is the one
    // undo takes back next.
    const DrawingChange& stepAt(std::size_t index) const { return steps_[index]; }
    // Gives the steps made since the reading `since` (those still kept) the
    // pen before and after them.
    void notePen(std::size_t since, LineColor colorBefore, std::int32_t widthBefore,
                 LineColor colorAfter, std::int32_t widthAfter);
    // The pen where the history stands now, between the step undo would take
    // back and the one redo would do: a pen changed without a step of its
    // own comes back when undo or redo return to this point.
    void notePenHere(LineColor color, std::int32_t width);
    std::size_t redoCount() const { return steps_.size() - done_; }
    // Names where the history stands: the same value means the same drawing
    // (undo and redo back to a place give its value again; a new step, a
    // reset or a step taken back past gives another). A saved drawing keeps
    // the value to tell later whether it changed.
    std::size_t place() const {
        // Odd values name starts (after a reset, or the oldest step dropped),
        // even ones the step last done.
        return done_ > 0 ? 2 * steps_[done_ - 1].number : 2 * start_ + 1;
    }
    // Bytes the steps hold (not counting the record of the drawing).
    std::size_t memoryBytes() const { return bytes_; }

    // The history's record of the drawing is the drawing as it is (for
    // checks: it walks the whole drawing).
    bool seesTheDrawing() const { return seen_.state() == drawing_.state(); }
    // Finds every step by comparing the whole drawing with its record, never
    // from the drawing's log of changes: the reference for tests.
    void setWalkEveryTime(bool walk) { seen_.setWalkEveryTime(walk); }

  private:
    // Makes the last `added` steps, put at the end, the newest done ones:
    // drops those that could have been redone and the oldest beyond the
    // bounds. Allocates nothing.
    void settle(std::size_t added);
    // Takes the drawing through the step, forward or back, and sees it.
    void apply(const DrawingChange& step, bool forward);

    Drawing& drawing_;
    Limits limits_;
    // The drawing as last recorded, undone or redone.
    SeenDrawing seen_;
    std::deque<DrawingChange> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) can be undone, the rest redone
    std::size_t bytes_ = 0;
    std::size_t made_ = 0;
    // The number of the step the oldest kept one follows (made_ at a reset).
    std::size_t start_ = 0;
};

}  // namespace orlek
