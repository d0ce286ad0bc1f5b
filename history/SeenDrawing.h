#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "geometry/Drawing.h"
#include "history/DrawingChange.h"
#include "support/IdMap.h"

namespace orlek {

// Records in drawing order, found by id: each put in, taken out or renamed in
// place at no cost beyond its own.
template <class Record>
class RecordChain {
  public:
    struct Link {
        Record record;
        std::int32_t previous = 0;  // ids; 0 at either end
        std::int32_t next = 0;
    };

    // Valid until the next insertion.
    const Link* find(std::int32_t id) const { return links_.find(id); }
    Link* find(std::int32_t id) { return links_.find(id); }
    std::size_t size() const { return links_.size(); }

    // Puts the record before the one with id `next` (at the end when 0);
    // allocates nothing when its id was reserved.
    void insertBefore(Record record, std::int32_t next);
    // Makes room for a record of that id, outside the chain, so that putting
    // it in (insertBefore, rename) cannot fail; unreserve takes the room back.
    void reserve(std::int32_t id);
    void unreserve(std::int32_t id);
    void erase(std::int32_t id);
    // The record with id `was` takes id `now`, in its place; its record is
    // left as it is.
    void rename(std::int32_t was, std::int32_t now);
    void assign(const std::vector<Record>& records);
    std::vector<Record> inOrder() const;

  private:
    IdMap<Link> links_;
    std::int32_t first_ = 0;
    std::int32_t last_ = 0;
};

// The drawing's contents and the history's records of them, set aside
// together by a step (Clear screen) and put back together by its undo.
struct SetAside {
    std::unique_ptr<DrawingContents> drawing;
    RecordChain<LineRecord> lines;
    RecordChain<ConstraintRecord> constraints;
    std::unordered_set<std::int32_t> selected;
};

// The drawing as the undo history last saw it, selection included. It keeps
// the drawing's log on and follows the drawing through it: bringing it up to
// date, and finding the change on the way, costs in proportion to what
// changed, whatever the drawing holds.
class SeenDrawing {
  public:
    explicit SeenDrawing(Drawing& drawing);
    ~SeenDrawing();
    SeenDrawing(const SeenDrawing&) = delete;
    SeenDrawing& operator=(const SeenDrawing&) = delete;

    // Reads the whole drawing afresh.
    void reset();
    // The change from what was seen to the drawing now, which is then seen.
    // Out of memory, it throws with nothing changed, the drawing's log
    // included.
    DrawingChange catchUp();
    // The lines selected as last seen, by id, sorted.
    std::vector<std::int32_t> selectedIds() const;
    // What was seen, whole.
    DrawingState state() const;
    // Takes a stroke's lines as cut into what was seen, at the end and with
    // nothing selected: the change that makes. takeBackInk undoes it, when
    // nothing else was seen in between.
    DrawingChange addInk(const std::vector<LineRecord>& cut);
    void takeBackInk(const DrawingChange& ink) noexcept;
    // Sets the drawing's contents and the records of them aside, or puts
    // them back (the drawing empty), in O(1). What was seen must be the
    // drawing (catchUp first).
    void setAside(SetAside& into);
    void putBack(SetAside& from);
    // Finds every change by comparing the whole drawing with what was seen,
    // never from the log: the reference for tests.
    void setWalkEveryTime(bool walk) { walkEveryTime_ = walk; }

  private:
    Drawing& drawing_;
    RecordChain<LineRecord> lines_;
    RecordChain<ConstraintRecord> constraints_;
    std::unordered_set<std::int32_t> selected_;
    // The selection addInk took off, for takeBackInk.
    std::unordered_set<std::int32_t> inkSelected_;
    std::int32_t serialCounter_ = 0;
    bool walkEveryTime_ = false;
};

}  // namespace orlek
