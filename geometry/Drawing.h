#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/DrawingFacts.h"
#include "geometry/DrawingList.h"
#include "geometry/Line.h"
#include "geometry/SpatialIndex.h"
#include "graphics/LineColor.h"
#include "graphics/Point.h"
#include "support/IdMap.h"

namespace orlek {

// The largest serial id, and so the largest value of the counter: what a
// saved drawing may hold. Past it a new object is refused (support/Refusal.h)
// rather than numbered beyond what the program opens again.
inline constexpr std::int32_t maxSerialId = 1 << 30;

// One line as a document or an undo step writes it down.
struct LineRecord {
    std::int32_t serialId = 0;
    Point p1;
    Point p2;
    LineColor color{};
    std::uint8_t width = 1;
    std::string label;
    bool selected = false;

    friend bool operator==(const LineRecord&, const LineRecord&) = default;
};

// One constraint as a document or an undo step writes it down; its lines by
// serial id (lineB is 0 for the one-line kinds).
struct ConstraintRecord {
    std::int32_t serialId = 0;
    ConstraintKind kind = ConstraintKind::connection;
    std::int32_t lineA = 0;
    std::int32_t lineB = 0;
    std::int32_t connectionType = 0;  // joints only: 1..4
    std::int32_t applied = 0;
    std::int32_t invalid = 0;
    // Where the marker is hit, which need not be where its lines are now: a
    // joint's point as last drawn (anchorA), a parallel's two midpoints as
    // found. The other kinds have no marker and ignore both.
    Point anchorA;
    Point anchorB;

    friend bool operator==(const ConstraintRecord&, const ConstraintRecord&) = default;
};

// Everything the drawing is, as plain values: what a document saves and what
// restore() rebuilds. Selection of constraints and the scene's scratch marks
// are not part of it (they are clear whenever no gesture is under way).
struct DrawingState {
    std::vector<LineRecord> lines;              // drawing order
    std::vector<ConstraintRecord> constraints;  // registration order
    std::int32_t serialCounter = 0;

    friend bool operator==(const DrawingState&, const DrawingState&) = default;
};

LineRecord recordOf(const Line& line);
ConstraintRecord recordOf(const Constraint& constraint);

class Drawing;

// Everything a drawing holds, its lines, constraints and what finds them, in
// one block that changes hands whole: each object points into the block
// (its list, the spatial index), never to the drawing's own members.
class DrawingContents {
  public:
    DrawingContents() = default;
    DrawingContents(const DrawingContents&) = delete;
    DrawingContents& operator=(const DrawingContents&) = delete;
    ~DrawingContents();

    std::size_t lineCount() const { return lines_.size(); }
    std::size_t constraintCount() const { return constraints_.size(); }
    // What the block holds on the heap, roughly: for a history's bound.
    std::size_t memoryBytes() const;

  private:
    friend class Drawing;
    // Declared first: it outlives the objects it has been told about.
    SpatialIndex index_;
    // Lengths, selection and joint count of the objects below.
    DrawingFacts facts_;
    IdMap<Line*> lineById_;
    IdMap<Constraint*> constraintById_;
    // Lines first, so that the constraints, which point to them, go first.
    DrawingList<Line> lines_;
    DrawingList<Constraint> constraints_;
    std::size_t invalidCount_ = 0;
};

// The objects whose records may differ from when the log was last taken, by
// serial id: changed, added, removed or renumbered. An id may be listed more
// than once, or for an object that is back as it was.
struct DrawingLog {
    std::vector<std::int32_t> lines;
    std::vector<std::int32_t> constraints;
    // Objects renumbered in place: their id now -> the id they had when the
    // log began (both ids are listed above too).
    std::unordered_map<std::int32_t, std::int32_t> renamedLines;
    std::unordered_map<std::int32_t, std::int32_t> renamedConstraints;
    // The drawing was cleared: everything it held when the log began (as it
    // was then when nothing is listed before the clearing) was set aside
    // here, and the lists above name only what changed after the last
    // clearing.
    std::unique_ptr<DrawingContents> aside;
    bool changedBeforeClearing = false;
    // The contents were swapped whole by setAside() or putBack().
    bool swapped = false;

    bool empty() const { return lines.empty() && constraints.empty() && !aside && !swapped; }
};

// The drawing: its lines in drawing order, its constraints in registration
// order, and the serial ids of everything numbered in the session.
//
// Each line lists its constraints in the drawing's order, whichever way they
// were added.
//
// Ownership: the drawing owns every line and constraint in it; removing one
// destroys it, and a constraint goes with either of its lines. Lines and
// constraints made but not yet added belong to whoever holds their
// unique_ptr. Pointers handed out stay valid until the object is removed or
// the drawing is cleared.
//
// Every change goes through a handful of calls that each name one object
// (add, remove, renumber, markInvalid), and each object can be written down
// as a record and put back from it, in place. An undo stack can therefore
// record what a step changed rather than copy the drawing.
class Drawing {
  public:
    Drawing() = default;
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    ~Drawing();

    // ---- reading -------------------------------------------------------------

    const DrawingList<Line>& lines() const { return contents_->lines_; }
    const DrawingList<Constraint>& constraints() const { return contents_->constraints_; }
    bool contains(const Line* line) const { return contents_->lines_.contains(line); }
    bool contains(const Constraint* constraint) const {
        return contents_->constraints_.contains(constraint);
    }
    // The line (constraint) with that serial id, or nullptr.
    Line* findLine(std::int32_t serialId) const;
    Constraint* findConstraint(std::int32_t serialId) const;

    // ---- where things are ------------------------------------------------------

    // The first line in drawing order that isNear the point, or nullptr;
    // looks only at the lines listed near it.
    Line* firstLineNear(Point point) const;
    // The first constraint in registration order that isNear the point.
    Constraint* firstConstraintNear(Point point) const;
    // The lines, or constraints, whose footprint meets the box, in drawing
    // (registration) order.
    std::vector<Line*> linesIn(const PixelBox& box) const;
    std::vector<Constraint*> constraintsIn(const PixelBox& box) const;
    // The lines whose length() lies within [low, high], in drawing order.
    std::vector<Line*> linesOfLength(double low, double high) const;
    // The joints among them, in registration order.
    std::vector<Constraint*> jointsIn(const PixelBox& box) const;
    // The joints (connection constraints), wherever they are, in
    // registration order: the only constraints that draw anything.
    std::vector<Constraint*> joints() const;
    // The selected lines, in drawing order.
    std::vector<Line*> selectedLines() const;
    // Whether a line is selected, in O(1).
    bool hasSelectedLine() const { return !contents_->facts_.selectedLines().empty(); }
    const SpatialIndex& spatialIndex() const { return contents_->index_; }
    // Who hears where drawn objects were and are whenever they come, go,
    // move or change looks (see SpatialIndex).
    void setFootprintListener(FootprintListener* listener) {
        contents_->index_.setFootprintListener(listener);
    }

    // ---- serial ids ------------------------------------------------------------

    // The last id handed out, 0 before the first. Clearing keeps it: ids are
    // never reused within a session.
    std::int32_t serialCounter() const { return serialCounter_; }
    void setSerialCounter(std::int32_t last) { serialCounter_ = last; }
    // Hands out the next id; throws Refusal, taking none, once maxSerialId
    // has been handed out.
    std::int32_t takeSerialId();
    // Gives the object the next id: it becomes the newest object of all.
    void renumber(GraphicObject& object);
    // A new line with the next id, not yet part of the drawing.
    std::unique_ptr<Line> makeLine(Point a, Point b);

    // ---- changing ----------------------------------------------------------------

    // Appends a line, which keeps the id it has; returns it.
    Line* addLine(std::unique_ptr<Line> line);
    // Puts a written-down line back, id and all, before `before` (at the end
    // when nullptr). The serial counter is left alone.
    Line* addLine(const LineRecord& record, const Line* before = nullptr);
    // Numbers the constraint, appends it and lists it with its lines.
    Constraint* addConstraint(std::unique_ptr<Constraint> constraint);
    // Puts a written-down constraint back between the given lines of the
    // drawing, id and marks and all, before `before` (at the end when
    // nullptr). nullptr, adding nothing, when a line it needs is not part of
    // the drawing or the kind or connection type is unknown.
    Constraint* addConstraint(const ConstraintRecord& record, Line* lineA, Line* lineB,
                              const Constraint* before = nullptr);
    // The same with the lines looked up by the record's serial ids.
    Constraint* addConstraint(const ConstraintRecord& record, const Constraint* before = nullptr);
    // Takes the constraint off its lines and destroys it; nothing when it is
    // not part of the drawing.
    void removeConstraint(Constraint* constraint);
    // Destroys the line and every constraint listed with it (the constraints
    // also when the line itself is not part of the drawing).
    void removeLine(Line* line);
    // Gives a line of the drawing the id, endpoints and style of the record,
    // in place, so that its constraints stay listed with it. The selection
    // and the serial counter are left alone.
    void rewrite(Line& line, const LineRecord& record);
    // Gives a constraint of the drawing the id, marks and marker anchors of
    // the record, in place; its kind and lines stay.
    void rewrite(Constraint& constraint, const ConstraintRecord& record);
    // Empties the drawing; the serial counter stays. While the log is kept,
    // the contents are set aside in it whole rather than destroyed one by
    // one (see DrawingLog::aside).
    void clear();
    // Hands over everything the drawing holds in one block, leaving it
    // empty, and takes it back: in O(1), the objects untouched, pointers to
    // them still good. The serial counter stays. The footprint listener hears
    // of the whole canvas; the log notes only that the contents were swapped.
    std::unique_ptr<DrawingContents> setAside();
    // The drawing must be empty.
    void putBack(std::unique_ptr<DrawingContents> contents);

    // ---- constraints given up on -----------------------------------------------

    // Marks a constraint that cannot be enforced; it waits in the drawing for
    // the next revision to take it out.
    void markInvalid(Constraint* constraint);
    // How many constraints of the drawing are marked invalid, as long as marks
    // are set through markInvalid or a record.
    std::size_t invalidCount() const { return contents_->invalidCount_; }

    // ---- what changed ---------------------------------------------------------------

    // While kept, the drawing logs every object whose record may change, so
    // that a reader finds what changed without reading the whole drawing.
    // Every change of a record goes through the drawing or tells it (see
    // RecordObserver); nobody else writes ids, places, styles, labels,
    // selection or marks of the objects in it.
    void keepLog(bool keep);
    // What was logged since the last call; the log starts afresh.
    DrawingLog takeLog();
    // Puts a log taken back in front of what was logged since, as if it had
    // never been taken (a reader that could not finish with it).
    void giveBackLog(DrawingLog log);

    // ---- as plain values ----------------------------------------------------------

    DrawingState state() const;
    // Replaces the whole drawing by the state. False, leaving the drawing
    // empty but for the serial counter, when a constraint names a line the
    // state lacks or has an unknown kind or connection type.
    bool restore(const DrawingState& state);

  private:
    class Logger final : public RecordObserver {
      public:
        explicit Logger(Drawing& drawing) : drawing_(drawing) {}
        void recordChanged(GraphicObject& object) override;

      private:
        Drawing& drawing_;
    };

    void attachInOrder(Constraint* constraint);
    void listed(Line* line);
    void listed(Constraint* constraint);
    void unlisted(Line* line);
    void unlisted(Constraint* constraint);
    // The object that had id `was` has another now.
    void renamed(GraphicObject& object, std::int32_t was);
    void noteLine(std::int32_t id) {
        if (logging_) log_.lines.push_back(id);
    }
    void noteConstraint(std::int32_t id) {
        if (logging_) log_.constraints.push_back(id);
    }

    // Declared before the contents: objects set aside in the log point to it.
    Logger logger_{*this};
    bool logging_ = false;
    DrawingLog log_;
    std::unique_ptr<DrawingContents> contents_ = std::make_unique<DrawingContents>();
    std::int32_t serialCounter_ = 0;
    // Scratch of the queries, kept for its capacity.
    mutable std::vector<Line*> nearLines_;
    mutable std::vector<Constraint*> nearConstraints_;
};

// A constraint of the given kind between the lines, not yet numbered nor part
// of a drawing; nullptr for an unknown kind, a missing line or a connection
// type outside 1..4.
std::unique_ptr<Constraint> makeConstraint(ConstraintKind kind, Line* lineA, Line* lineB,
                                           std::int32_t connectionType);

}  // namespace orlek
