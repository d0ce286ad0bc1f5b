/*
 * Holds one table row for each constraint kind, with its name, number of lines, marker, factory
 * and object size. Code that has a kind's number finds the row by index, code that has its name by
 * a scan, and the row's factory then builds the constraint. Both lookups answer an unknown kind
 * with null.
 */
#include "geometry/ConstraintKinds.h"

#include <iterator>

#include "geometry/ConnectionConstraint.h"
#include "geometry/EqualLengthConstraint.h"
#include "geometry/HorizontalConstraint.h"
#include "geometry/ParallelConstraint.h"
#include "geometry/VerticalConstraint.h"

namespace orlek {

namespace {

// A relation that keeps nothing but its lines: invisible and never hit. A
// kind with no state of its own needs no class of its own.
class PlainConstraint final : public Constraint {
  public:
    PlainConstraint(ConstraintKind kind, Line* a, Line* b) : Constraint(kind, a, b) {}
};

// The kind is a template argument, so each instance has the same three parameters as the lambdas
// in the table and fits the same column.
template <ConstraintKind kind>
std::unique_ptr<Constraint> makePlain(Line* a, Line* b, std::int32_t) {
    return std::make_unique<PlainConstraint>(kind, a, b);
}

const ConstraintKindRow rows[] = {
    {ConstraintKind::connection, "connection", 2, ConstraintMarker::joint,
     [](Line* a, Line* b, std::int32_t type) -> std::unique_ptr<Constraint> {
         // The constructor would read a bad code as 1 and join A1 to B1; here type 5 gives null
         // instead, which the caller has to expect.
         if (type < 1 || type > 4) return nullptr;
         return std::make_unique<ConnectionConstraint>(a, b, type);
     },
     sizeof(ConnectionConstraint), true},
    {ConstraintKind::parallel, "parallel", 2, ConstraintMarker::midpoints,
     [](Line* a, Line* b, std::int32_t) -> std::unique_ptr<Constraint> {
         return std::make_unique<ParallelConstraint>(a, b);
     },
     sizeof(ParallelConstraint), false},
    {ConstraintKind::equalLength, "equalLength", 2, ConstraintMarker::none,
     [](Line* a, Line* b, std::int32_t) -> std::unique_ptr<Constraint> {
         return std::make_unique<EqualLengthConstraint>(a, b);
     },
     sizeof(EqualLengthConstraint), false},
    {ConstraintKind::horizontal, "horizontal", 1, ConstraintMarker::none,
     [](Line* a, Line*, std::int32_t) -> std::unique_ptr<Constraint> {
         // A one-line kind drops the second line and the type, whatever is passed.
         return std::make_unique<HorizontalConstraint>(a);
     },
     sizeof(HorizontalConstraint), false},
    {ConstraintKind::vertical, "vertical", 1, ConstraintMarker::none,
     [](Line* a, Line*, std::int32_t) -> std::unique_ptr<Constraint> {
         return std::make_unique<VerticalConstraint>(a);
     },
     sizeof(VerticalConstraint), false},
    {ConstraintKind::perpendicular, "perpendicular", 2, ConstraintMarker::none,
     makePlain<ConstraintKind::perpendicular>, sizeof(PlainConstraint), false},
    {ConstraintKind::collinear, "collinear", 2, ConstraintMarker::none,
     makePlain<ConstraintKind::collinear>, sizeof(PlainConstraint), false},
    {ConstraintKind::pointOnLine, "pointOnLine", 2, ConstraintMarker::none,
     makePlain<ConstraintKind::pointOnLine>, sizeof(PlainConstraint), true},
};

}  // namespace

std::span<const ConstraintKindRow> constraintKinds() {
    return rows;
}

const ConstraintKindRow* constraintKindRow(ConstraintKind kind) {
    // The rows stand in the order of the kinds' numbers, from 1.
    const auto code = static_cast<std::int64_t>(kind);
    // Numbers 0 and 9 give null; collinear, number 7, gives rows[6]. A row out of place would be
    // returned for the wrong kind.
    if (code < 1 || code > static_cast<std::int64_t>(std::size(rows))) return nullptr;
    return &rows[code - 1];
}

const ConstraintKindRow* constraintKindNamed(std::string_view name) {
    // The match is exact, case included: "Parallel" finds nothing.
    for (const ConstraintKindRow& row : rows) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

}  // namespace orlek
