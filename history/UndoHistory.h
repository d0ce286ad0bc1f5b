#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "geometry/Drawing.h"
#include "history/DrawingChange.h"

namespace orlek {

// The steps that can be taken back and done again, each the change one
// gesture or command made to the drawing. A drag records once, at its end,
// so its many moves make one step.
//
// The drawing's journal writes down the record of each object a step touches
// just before the step first changes it (Drawing::keepJournal); recording a
// step reads the same objects as they are now: a step holds only the records
// of what it touched, and the history keeps no copy of the drawing. Undo and
// redo put those records back in place, ids and all, at a cost in proportion
// to the step; ids handed out since stay spent. Clear screen sets the
// drawing's contents aside whole, and its undo puts them back: O(1) whatever
// the drawing held.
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
    // Keeps the drawing's journal from now on.
    UndoHistory(Drawing& drawing, Limits limits);
    ~UndoHistory();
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
    bool recordStroke(const std::vector<ObjectRecord>& cut);

    // Out of memory, record(), recordStroke(), undo() and redo() throw with
    // the drawing still unrecorded and the history as it was; rollBack() then
    // puts the drawing back as last recorded (or undone, or redone),
    // selection and serial counter included: what a gesture that could not
    // be finished goes back to.
    void rollBack();
    // The drawing as last recorded (it reads the whole drawing: for checks).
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

    // Nothing changed since the history last recorded, undid or redid a
    // step (selection included).
    bool seesTheDrawing() const;
    // A check for tests: the history keeps a whole copy of the drawing as
    // last recorded besides, and holds every step it makes against it: the
    // step's before-images give that copy, and taking the copy of the
    // drawing after through the step and back gives each side.
    void setWalkEveryTime(bool walk);
    // False once a step disagreed with the copy.
    bool agreesWithTheWalk() const { return walkAgreed_; }

  private:
    // Makes the last `added` steps, put at the end, the newest done ones:
    // drops those that could have been redone and the oldest beyond the
    // bounds. Allocates nothing.
    void settle(std::size_t added);
    // Takes the drawing through the step, forward or back.
    void apply(DrawingChange& step, bool forward);
    // Holds the new steps (one, or a stroke's two) against the copy.
    void checkWalk(const std::vector<const DrawingChange*>& made);

    Drawing& drawing_;
    Limits limits_;
    // The lines selected as last recorded, undone or redone, by id, sorted.
    std::vector<std::int32_t> selected_;
    std::deque<DrawingChange> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) can be undone, the rest redone
    std::size_t bytes_ = 0;
    std::size_t made_ = 0;
    // The number of the step the oldest kept one follows (made_ at a reset).
    std::size_t start_ = 0;
    bool walk_ = false;
    bool walkAgreed_ = true;
    DrawingState walked_;
};

}  // namespace orlek
