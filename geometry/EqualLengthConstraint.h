#pragma once

#include "geometry/Constraint.h"

namespace orlek {

// Two lines of nearly equal length. Invisible and never hit.
class EqualLengthConstraint : public Constraint {
  public:
    EqualLengthConstraint(Line* a, Line* b) : Constraint(ConstraintKind::equalLength, a, b) {}
};

}  // namespace orlek
