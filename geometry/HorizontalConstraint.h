#pragma once

#include "geometry/Constraint.h"

namespace orlek {

// A nearly horizontal line. Involves one line only; invisible and never hit.
class HorizontalConstraint : public Constraint {
  public:
    explicit HorizontalConstraint(Line* line)
        : Constraint(ConstraintKind::horizontal, line, nullptr) {}
};

}  // namespace orlek
