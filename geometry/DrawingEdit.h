#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "geometry/Constraint.h"
#include "graphics/LineColor.h"
#include "graphics/Point.h"

namespace orlek {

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

// A drawn object written down, whatever its kind: one alternative per kind of
// drawn object, in the order the kinds depend on each other (a constraint
// needs its lines), which is the order they are put back in and the reverse
// of the order they are taken out in. A new kind of drawn object is a new
// alternative here and a row in the drawing's handling of records; the undo
// history only moves records about.
using ObjectRecord = std::variant<LineRecord, ConstraintRecord>;

std::int32_t serialIdOf(const ObjectRecord& record);
// Equal in all but the selection, which is no change of its own.
bool sameButSelection(const ObjectRecord& a, const ObjectRecord& b);
// The record with its object not selected.
ObjectRecord unselected(ObjectRecord record);
// Heap bytes the record holds beyond itself (a long label).
std::size_t heapBytes(const ObjectRecord& record);

// A record with its place among the objects of its kind: before the one with
// id `nextId`, at the end when 0.
struct PlacedRecord {
    ObjectRecord record;
    std::int32_t nextId = 0;
};

// What a stretch of changes did to the objects it touched, as their records
// before and after; nothing else of the drawing is in it.
struct ObjectImages {
    // Objects there only before, kind by kind in drawing order, each with the
    // id (of that side) of the first later object that stays.
    std::vector<PlacedRecord> removed;
    // Objects there only after, kind by kind in drawing order, each with the
    // id (of that side) of the first later object that is not new.
    std::vector<PlacedRecord> added;
    // Objects on both sides whose records differ in more than the selection,
    // which keep their place (a renumbered line keeps it too).
    std::vector<std::pair<ObjectRecord, ObjectRecord>> rewritten;

    bool empty() const { return removed.empty() && added.empty() && rewritten.empty(); }
    std::size_t count() const { return removed.size() + added.size() + rewritten.size(); }
    std::size_t memoryBytes() const;
};

class DrawingContents;

// Everything the drawing held, set aside whole by a clearing (Clear screen)
// instead of written down object by object: the before-image of all of it.
// Held here while the edit is done, back in the drawing while it is undone.
struct SetAsideContents {
    std::unique_ptr<DrawingContents> contents;
    // Its size when set aside, for an undo history's bound.
    std::size_t bytes = 0;
};

// What one step did to a drawing: the images of what it touched, cut where
// the drawing was cleared: parts[0], then asides[0] set aside, then parts[1],
// and so on (a step clears once at most, so mostly one part and no aside).
// Made by Drawing::takeJournal, taken back and done again by
// Drawing::applyEdit.
struct DrawingEdit {
    std::vector<ObjectImages> parts;
    std::vector<SetAsideContents> asides;

    bool empty() const;
    std::size_t memoryBytes() const;
};

}  // namespace orlek
