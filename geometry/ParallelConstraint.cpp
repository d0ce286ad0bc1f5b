/*
 * Hit-tests a parallel marker against the pixel walk between two stored midpoints, which do not
 * follow the lines by themselves.
 */
#include "geometry/ParallelConstraint.h"

#include "geometry/Line.h"
#include "geometry/SegmentWalk.h"

namespace orlek {

namespace {
constexpr std::uint32_t hitRadius = 2;
}

// Both lines are dereferenced, so neither may be null.
ParallelConstraint::ParallelConstraint(Line* a, Line* b)
    : Constraint(ConstraintKind::parallel, a, b), midA_(a->midpoint()), midB_(b->midpoint()) {}

std::uint32_t ParallelConstraint::distanceTo(Point q) const {
    return walkDistance(midA_, midB_, q);
}

bool ParallelConstraint::isNear(Point q) const {
    return walkIsWithin(midA_, midB_, q, hitRadius);
}

}  // namespace orlek
