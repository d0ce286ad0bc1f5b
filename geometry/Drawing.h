#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/DrawingEdit.h"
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
// The record of a line or constraint, whichever it is.
ObjectRecord objectRecordOf(const GraphicObject& object);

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
// (add, remove, renumber, markInvalid) or through the object's own setters,
// which tell the drawing first (RecordObserver); each object can be written
// down as a record and put back from it, in place. While the drawing keeps
// its journal, it writes down the record of each object the first time a
// step changes it, just before the change: an undo stack then holds what a
// step changed and nothing else of the drawing.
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
    // Their ids, sorted; and a selection of exactly the objects with the
    // ids given (sorted; those not in the drawing are passed over).
    std::vector<std::int32_t> selectedIds() const;
    void selectOnly(const std::vector<std::int32_t>& ids);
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
    // Out of memory it throws, `line` still holding the line: constraints
    // made with it may still point to it.
    Line* addLine(std::unique_ptr<Line>&& line);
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
    // Empties the drawing; the serial counter stays. While the journal is
    // kept, contents the open step found are set aside in it whole, in O(1),
    // rather than destroyed one by one.
    void clear();

    // ---- constraints given up on -----------------------------------------------

    // Marks a constraint that cannot be enforced; it waits in the drawing for
    // the next revision to take it out.
    void markInvalid(Constraint* constraint);
    // How many constraints of the drawing are marked invalid, as long as marks
    // are set through markInvalid or a record.
    std::size_t invalidCount() const { return contents_->invalidCount_; }

    // ---- the journal of the open step ----------------------------------------

    // While kept, the drawing writes down the record of an object (or that
    // it was absent) just before the open step first changes it, with its
    // place when it goes, and sets the contents aside whole when cleared:
    // the before-images of the step. Nothing else is kept.
    void keepJournal(bool keep);
    bool keepsJournal() const { return journaling_; }
    // The open step as an edit: its before-images against the records of the
    // objects it touched as they are now (read only from those). Changes of
    // the selection alone are left out. `ink`: records the step is to find
    // already there, in their order at the end of their lists and unselected
    // (a stroke's lines as cut, kept as a step of their own); those not in
    // the drawing any more count as gone. Out of memory it throws, the
    // journal as it was; commitJournal then moves what was set aside into
    // the edit and opens the next step, allocating nothing.
    DrawingEdit readJournal(const std::vector<ObjectRecord>& ink = {}) const;
    void commitJournal(DrawingEdit& edit) noexcept;
    // Opens the next step, forgetting the one open (and what it set aside).
    void dropJournal() noexcept;
    // Whether the open step changed anything a record holds, selection
    // included.
    bool journalShowsChange() const;
    // Puts the drawing back as the open step found it, selection and serial
    // counter included, and opens the next step. Out of memory it may stop
    // part way, the drawing consistent.
    void rollBackJournal();
    // The drawing as the open step found it, the drawing left as it is (it
    // reads the whole drawing: for checks).
    DrawingState journalStartState() const;

    // Takes the drawing through the edit, back to its before or forward to
    // its after; it must stand on the other side (but for the selection,
    // which the edit leaves as records put back bring it). Ids handed out
    // stay spent. While the journal is kept it writes this down like any
    // other change, so that a failure part way can be rolled back.
    void applyEdit(DrawingEdit& edit, bool forward);

    // ---- as plain values ----------------------------------------------------------

    DrawingState state() const;
    // Replaces the whole drawing by the state. False, leaving the drawing
    // empty but for the serial counter, when a constraint names a line the
    // state lacks or has an unknown kind or connection type.
    bool restore(const DrawingState& state);

  private:
    class Journaler final : public RecordObserver {
      public:
        explicit Journaler(Drawing& drawing) : drawing_(drawing) {}
        void recordWillChange(GraphicObject& object) override {
            // The facts read the object again when next asked.
            drawing_.contents_->facts_.willChange(object);
            drawing_.touch(object);
        }

      private:
        Drawing& drawing_;
    };
    // One object the open step touched.
    struct Touched {
        GraphicObject* object = nullptr;     // nullptr once it left the drawing
        std::optional<ObjectRecord> before;  // none: it came in during the step
        std::int32_t createdId = 0;          // its id when it came in
        // Once it left: among the objects the step found, the id (then) of
        // the first that followed it, and the order it left in (from 1).
        std::int32_t beforeNext = 0;
        std::uint32_t removal = 0;
    };
    // Where a part of the step ended: the drawing cleared (its contents held
    // here), or, in applyEdit, contents moved to or from an edit's slot.
    struct Boundary {
        SetAsideContents owned;
        SetAsideContents* slot = nullptr;
        bool toSlot = false;
    };
    struct Journal {
        std::vector<Touched> touched;  // of the part under way
        std::unordered_map<const GraphicObject*, std::size_t> at;
        // Parts ended, selection changes included; each followed by its boundary.
        std::vector<ObjectImages> parts;
        std::vector<Boundary> boundaries;
        std::size_t newLive = 0;  // objects of the drawing that came in during the part
        std::uint32_t removals = 0;
        std::int32_t serialAtOpen = 0;
    };

    void attachInOrder(Constraint* constraint);
    // The journal's side of each change, called before it.
    void touch(GraphicObject& object);
    void journalAdded(GraphicObject& object);
    void journalRemoval(GraphicObject& object);
    void forgetAdded(GraphicObject& object) noexcept;
    // Lists, or unlists, an object of the drawing by id.
    void listed(Line* line);
    void listed(Constraint* constraint);
    void unlisted(Line* line);
    void unlisted(Constraint* constraint);
    // Gives the object another id, listed under it if it is in the drawing.
    void changeId(GraphicObject& object, std::int32_t now);
    bool holds(const GraphicObject& object) const;
    template <class T>
    std::int32_t placeAmongFound(const DrawingList<T>& list, const T* object) const;
    Line* insertLine(std::unique_ptr<Line>& line, const Line* before);
    void letGo(GraphicObject& object) noexcept;
    Constraint* insertConstraint(std::unique_ptr<Constraint> constraint, const Constraint* before);
    // The part under way as images, read from the objects it touched; with
    // or without the changes of the selection alone.
    ObjectImages readPart(const std::vector<ObjectRecord>& ink, bool withSelection) const;
    // Ends the part under way at the boundary (the contents not yet moved).
    void endPart(Boundary boundary);
    void undoBoundary(Boundary& boundary);
    void moveContents(SetAsideContents& slot, bool toSlot);
    GraphicObject* findByRecord(const ObjectRecord& record) const;
    void applyImages(const ObjectImages& images, bool forward, bool withSelection);
    static DrawingState stateOf(const DrawingContents& contents);
    // Hands over everything the drawing holds in one block, leaving it with
    // `fresh` (empty), or takes a block back (the drawing empty): in O(1), the
    // objects untouched, pointers to them still good. The serial counter
    // stays; the footprint listener hears of the whole canvas.
    std::unique_ptr<DrawingContents> swapContents(std::unique_ptr<DrawingContents> fresh);
    std::unique_ptr<DrawingContents> setAside();
    void putBack(std::unique_ptr<DrawingContents> contents);

    // Declared before the contents: objects set aside in the journal point to it.
    Journaler journaler_{*this};
    bool journaling_ = false;
    Journal journal_;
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
