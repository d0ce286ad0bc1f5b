#pragma once

#include "geometry/Constraint.h"

namespace orlek {

// Two line ends that meet. Drawn as a red circle of diameter 16 at the joint;
// hit on a square ring of Chebyshev radius 3 to 7 around it.
class ConnectionConstraint : public Constraint {
  public:
    // Codes 1..4 name the endpoints that meet: (A1,B1), (A1,B2), (A2,B1), (A2,B2).
    ConnectionConstraint(Line* a, Line* b, std::int32_t connectionType);

    void draw(Painter& painter) override;
    std::uint32_t distanceTo(Point q) const override;
    bool isNear(Point q) const override;

    std::int32_t endA() const { return endA_; }
    std::int32_t endB() const { return endB_; }
    // lineA's endpoint endA as of construction or the last draw.
    Point joint() const { return joint_; }
    // Moves the joint to lineA's endpoint endA, as a draw does; true when it
    // moved.
    bool followLine();
    void setJoint(Point joint) {
        joint_ = joint;
        placeChanged();
    }

  private:
    Point joint_;
};

}  // namespace orlek
