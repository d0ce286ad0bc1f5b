/*
 * Draws a line with its label, measures how far a point lies from it and moves its endpoints. Hit
 * tests run on the pixel walk from p1_ to p2_, endpoint picks on the two endpoints alone. A pick
 * leaves its result in grabbedEndpoint_ for takeGrabbedEndpoint. Edits call recordWillChange
 * before writing, so that the observer still finds the old place, and placeChanged after.
 */
#include "geometry/Line.h"

#include <algorithm>

#include "geometry/SegmentWalk.h"
#include "graphics/Painter.h"

namespace orlek {

namespace {
// Label layout assumes this many pixels per character.
constexpr std::int64_t labelCharWidth = 7;
// Grab squares drawn around the endpoints of a selected line.
constexpr int grabSquareHalf = 3;
constexpr int grabSquareSize = 6;
}  // namespace

void Line::draw(Painter& painter) {
    drawInk(painter);
    if (isSelected()) drawGrabSquares(painter);
}

void Line::drawInk(Painter& painter) const {
    painter.setForeground(color());
    painter.setLineWidth(width());
    painter.drawLine(p1_, p2_);
    if (!label().empty()) {
        const auto len = static_cast<std::int64_t>(label().size());
        // Centres the text by bytes, not characters: with ends at x 0 and 100, a 4-byte label
        // starts at 50 - 14 = 36.
        const std::int64_t x =
            (static_cast<std::int64_t>(p1_.x) + p2_.x) / 2 - (len * labelCharWidth) / 2;
        const std::int64_t y = (static_cast<std::int64_t>(p1_.y) + p2_.y) / 2;
        painter.drawText(Point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)},
                         label());
    }
}

void Line::drawGrabSquares(Painter& painter) const {
    painter.setForeground(colors::grey);
    painter.setLineWidth(1);
    // Saturated: a line dragged to the edge of the range must not wrap round.
    for (const Point& p : {p1_, p2_}) {
        painter.drawRectangle(saturatedSum(p.x, -grabSquareHalf),
                              saturatedSum(p.y, -grabSquareHalf), grabSquareSize, grabSquareSize);
    }
}

std::uint32_t Line::distanceTo(Point q) const {
    // The walk leaves out p2_: from (0,0) to (10,0), a point on (10,0) is at distance 1.
    return walkDistance(p1_, p2_, q);
}

bool Line::isNear(Point q) const {
    // Every walk pixel lies in the endpoints' box: skip far lines at once.
    const std::int64_t r = hitRadius;
    if (q.x < std::min(p1_.x, p2_.x) - r || q.x > std::max(p1_.x, p2_.x) + r ||
        q.y < std::min(p1_.y, p2_.y) - r || q.y > std::max(p1_.y, p2_.y) + r) {
        return false;
    }
    return walkIsWithin(p1_, p2_, q, hitRadius);
}

std::uint32_t Line::endpointDistance(Point q) {
    const std::uint32_t d1 = chebyshevDistance(p1_, q);
    const std::uint32_t d2 = chebyshevDistance(p2_, q);
    // No radius limit here: one endpoint is picked however far away q is.
    if (d1 <= d2) {
        grabbedEndpoint_ = 1;
        return d1;
    }
    grabbedEndpoint_ = 2;
    return d2;
}

int Line::endpointGrabbedAt(Point q) const {
    const std::uint32_t d1 = chebyshevDistance(p1_, q);
    const std::uint32_t d2 = chebyshevDistance(p2_, q);
    // The nearer endpoint; on a tie endpoint 1.
    if (d1 <= d2) return d1 <= hitRadius ? 1 : 0;
    // With radius 4, distances 6 and 4 give 2, while 7 and 5 give 0.
    return d2 <= hitRadius ? 2 : 0;
}

bool Line::isNearEndpoint(Point q) {
    // A miss stores 0, so an earlier pick does not linger.
    grabbedEndpoint_ = static_cast<std::uint8_t>(endpointGrabbedAt(q));
    return grabbedEndpoint_ != 0;
}

void Line::translate(Point delta) {
    recordWillChange();
    p1_.add(delta);
    p2_.add(delta);
    placeChanged();
}

void Line::moveEndpoint(int which, Point delta) {
    // Any number but 1 or 2 yields nullptr: nothing moves and no observer is told.
    if (Point* p = endpoint(which)) {
        recordWillChange();
        p->add(delta);
        placeChanged();
    }
}

void Line::setEndpoint(int which, Point p) {
    if (Point* target = endpoint(which)) {
        recordWillChange();
        target->assign(p);
        placeChanged();
    }
}

// Writing through this pointer tells no observer; moveEndpoint and setEndpoint do that around
// their write.
Point* Line::endpoint(int which) {
    if (which == 1) return &p1_;
    if (which == 2) return &p2_;
    return nullptr;
}

Point* Line::otherEndpoint(int which) {
    if (which == 1) return &p2_;
    if (which == 2) return &p1_;
    return nullptr;
}

}  // namespace orlek
