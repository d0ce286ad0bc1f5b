#pragma once

#include "geometry/Constraint.h"

namespace orlek {

// Two lines of similar direction and length forming a near parallelogram.
// Invisible; hit near the segment joining the midpoints as they were found.
class ParallelConstraint : public Constraint {
  public:
    ParallelConstraint(Line* a, Line* b);

    std::uint32_t distanceTo(Point q) const override;
    bool isNear(Point q) const override;

    Point midA() const { return midA_; }
    Point midB() const { return midB_; }
    void setMidpoints(Point midA, Point midB) {
        recordWillChange();
        midA_ = midA;
        midB_ = midB;
        placeChanged();
    }
    std::pair<Point, Point> anchors() const override { return {midA_, midB_}; }
    void setAnchors(Point midA, Point midB) override { setMidpoints(midA, midB); }

  private:
    Point midA_;
    Point midB_;
};

}  // namespace orlek
