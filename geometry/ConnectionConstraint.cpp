#include "geometry/ConnectionConstraint.h"

#include "geometry/Line.h"
#include "graphics/Painter.h"

namespace orlek {

namespace {
constexpr int markerRadius = 8;
constexpr int fullCircle = 23040;  // 360 degrees in 1/64 degree
constexpr std::int64_t ringRadius = 5;
constexpr std::uint32_t ringHalfWidth = 2;
}  // namespace

ConnectionConstraint::ConnectionConstraint(Line* a, Line* b, std::int32_t type)
    : Constraint(ConstraintKind::connection, a, b) {
    connectionType_ = type;
    // Codes outside 1..4 are never made; decode them as 1 rather than garbage.
    const JointEnds ends = connectionEnds((type >= 1 && type <= 4) ? type : 1);
    endA_ = ends.a;
    endB_ = ends.b;
    if (const Point* p = a->endpoint(endA_)) joint_ = *p;
}

bool ConnectionConstraint::followLine() {
    const Point* p = lineA()->endpoint(endA_);
    if (p == nullptr || *p == joint_) return false;
    recordWillChange();
    joint_ = *p;
    placeChanged();
    return true;
}

void ConnectionConstraint::draw(Painter& painter) {
    // The marker follows lineA's end wherever the line has been moved.
    followLine();
    painter.setForeground(colors::red);
    painter.setLineWidth(isSelected() ? 2 : 1);
    // Saturated: a joint dragged to the edge of the range must not wrap round.
    painter.drawArc(saturatedSum(joint_.x, -markerRadius), saturatedSum(joint_.y, -markerRadius),
                    2 * markerRadius, 2 * markerRadius, 0, fullCircle);
}

std::uint32_t ConnectionConstraint::distanceTo(Point q) const {
    const std::int64_t d = chebyshevDistance(q, joint_);
    return static_cast<std::uint32_t>(d >= ringRadius ? d - ringRadius : ringRadius - d);
}

bool ConnectionConstraint::isNear(Point q) const {
    return distanceTo(q) <= ringHalfWidth;
}

}  // namespace orlek
