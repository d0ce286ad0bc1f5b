#pragma once

#include "geometry/Constraint.h"

namespace orlek {

// A nearly vertical line. Involves one line only; invisible and never hit.
class VerticalConstraint : public Constraint {
  public:
    explicit VerticalConstraint(Line* line) : Constraint(ConstraintKind::vertical, line, nullptr) {}
};

}  // namespace orlek
