#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "geometry/Constraint.h"

namespace orlek {

// What a kind of constraint keeps besides its lines: where its marker is hit.
enum class ConstraintMarker {
    none,       // no marker
    joint,      // a joint's point (anchorA)
    midpoints,  // a parallel's two midpoints as found (anchorA, anchorB)
};

// The kinds of constraint, one row each: everything that reads or writes a
// constraint without caring which kind it is asks its row. A new kind is a
// new row (and its class).
struct ConstraintKindRow {
    ConstraintKind kind;
    std::string_view name;  // in documents
    int lineCount;          // the lines it relates: 1 or 2
    ConstraintMarker marker;
    // A new constraint of this kind on the lines; the caller has checked
    // that there are lineCount of them. nullptr when the joint type is
    // outside 1..4 (joints only).
    std::unique_ptr<Constraint> (*make)(Line* lineA, Line* lineB, std::int32_t connectionType);
    std::size_t objectBytes;  // the size of its class, for memory estimates
    // Dragging one of its lines carries the other along, as a joint does.
    bool carriesAlong;
};

// Every kind, in the order of their numbers.
std::span<const ConstraintKindRow> constraintKinds();
// The row of a kind; nullptr for a number no kind has.
const ConstraintKindRow* constraintKindRow(ConstraintKind kind);
// The row of the kind a document names; nullptr for a name no kind has.
const ConstraintKindRow* constraintKindNamed(std::string_view name);
// What marker a constraint has (none for an unknown kind).
inline ConstraintMarker markerOf(const Constraint& constraint) {
    const ConstraintKindRow* row = constraintKindRow(constraint.kind());
    return row != nullptr ? row->marker : ConstraintMarker::none;
}

}  // namespace orlek
