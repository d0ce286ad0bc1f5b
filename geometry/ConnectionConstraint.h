#pragma once

#include "geometry/Constraint.h"

namespace orlek {

// The endpoints (1 or 2) of lines A and B that a connection joins.
struct JointEnds {
    std::int32_t a;
    std::int32_t b;
};

// Codes 1..4 name the endpoints that meet: (A1,B1), (A1,B2), (A2,B1), (A2,B2).
constexpr std::int32_t connectionCode(JointEnds ends) {
    return 2 * ends.a + ends.b - 2;
}
constexpr JointEnds connectionEnds(std::int32_t code) {
    return {code <= 2 ? 1 : 2, code % 2 == 1 ? 1 : 2};
}

// Two line ends that meet. Drawn as a red circle of diameter 16 at the joint;
// hit on a square ring of Chebyshev radius 3 to 7 around it.
class ConnectionConstraint : public Constraint {
  public:
    // `connectionType` is a connection code, 1..4.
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
        recordWillChange();
        joint_ = joint;
        placeChanged();
    }
    std::pair<Point, Point> anchors() const override { return {joint_, Point{}}; }
    void setAnchors(Point joint, Point) override { setJoint(joint); }

  private:
    Point joint_;
};

}  // namespace orlek
