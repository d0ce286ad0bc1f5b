// Length and parallel alignment: the newer line takes the older line's
// length or direction. The older line never changes.
#include <cmath>

#include "graphics/CoordinateRange.h"
#include "scene/LineAdjustments.h"
#include "support/Trace.h"
#include "support/TraceTexts.h"

namespace orlek {

namespace {

// A point in 64 bits: sums and differences of canvas points stay exact
// however far the lines were dragged.
struct WidePoint {
    std::int64_t x;
    std::int64_t y;

    explicit WidePoint(Point p) : x(p.x), y(p.y) {}
    WidePoint(std::int64_t px, std::int64_t py) : x(px), y(py) {}

    friend WidePoint operator+(WidePoint a, WidePoint b) { return {a.x + b.x, a.y + b.y}; }
    friend WidePoint operator-(WidePoint a, WidePoint b) { return {a.x - b.x, a.y - b.y}; }
    Point clamped() const { return Point{clampToInt32(x), clampToInt32(y)}; }
};

// Integer halves truncated toward zero, like a line's midpoint.
WidePoint midpointOf(WidePoint a, WidePoint b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

double distanceBetween(WidePoint a, WidePoint b) {
    const auto dx = static_cast<double>(a.x - b.x);
    const auto dy = static_cast<double>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

bool isKnownMode(AdjustMode mode) {
    return mode == AdjustMode::aroundMidpoint || mode == AdjustMode::keepEndpoint1 ||
           mode == AdjustMode::keepEndpoint2;
}

// The older line copied so that one of its endpoints lies on `anchor`, in
// the orientation whose copy lies closer to the newer line's midpoint (a tie
// goes to the copy whose endpoint 2 is on the anchor). Returns the copy's
// other endpoint.
Point farEndOfCopy(const Line& older, Point anchor, Point newerMidpoint) {
    const WidePoint a1(older.p1());
    const WidePoint a2(older.p2());
    const WidePoint at(anchor);
    const WidePoint shift1 = at - a1;  // endpoint 1 on the anchor
    const WidePoint shift2 = at - a2;  // endpoint 2 on the anchor
    const WidePoint target(newerMidpoint);
    const auto d1 =
        static_cast<float>(distanceBetween(midpointOf(a1 + shift1, a2 + shift1), target));
    const auto d2 =
        static_cast<float>(distanceBetween(midpointOf(a1 + shift2, a2 + shift2), target));
    return d1 < d2 ? (a2 + shift1).clamped() : (a1 + shift2).clamped();
}

}  // namespace

std::int32_t roundHalfUp(double x) {
    if (std::isnan(x)) return 0;
    const double down = std::floor(x);
    return integralToInt32(x - down < 0.5 ? down : std::ceil(x));
}

void equalizeLength(const Line& older, Line& newer, AdjustMode mode) {
    const double newerLength = newer.length();
    // A line of length 0 has no direction to keep, and the ratio would divide
    // by zero: leave it as it is.
    if (!isKnownMode(mode) || newerLength == 0.0) return;
    // k is stored in single precision, and the products and sums with it are
    // single-precision operations: a ratio such as 131/130 then scales a
    // 130-pixel vector to exactly 131, where double arithmetic on the rounded
    // float keeps its error and tips the rounding.
    const auto k = static_cast<float>(older.length() / newerLength);
    const Point b1 = newer.p1();
    const Point b2 = newer.p2();
    const float vx = static_cast<float>(static_cast<std::int64_t>(b2.x) - b1.x) * k;
    const float vy = static_cast<float>(static_cast<std::int64_t>(b2.y) - b1.y) * k;
    const auto at = [](std::int32_t base, float offset) {
        return roundHalfUp(static_cast<float>(base) + offset);
    };
    switch (mode) {
        case AdjustMode::aroundMidpoint: {
            const Point m = newer.midpoint();
            newer.setEndpoint(1, Point{at(m.x, -vx / 2), at(m.y, -vy / 2)});
            newer.setEndpoint(2, Point{at(m.x, vx / 2), at(m.y, vy / 2)});
            break;
        }
        case AdjustMode::keepEndpoint1:
            newer.setEndpoint(2, Point{at(b1.x, vx), at(b1.y, vy)});
            break;
        case AdjustMode::keepEndpoint2:
            newer.setEndpoint(1, Point{at(b2.x, -vx), at(b2.y, -vy)});
            break;
    }
}

void alignParallel(const Line& older, Line& newer, AdjustMode mode) {
    switch (mode) {
        case AdjustMode::aroundMidpoint: {
            trace() << traceText::aligningAroundMidpoint;
            // The older line moved so that its midpoint lands on the newer one's.
            const WidePoint shift = WidePoint(newer.midpoint()) - WidePoint(older.midpoint());
            const Point r = (WidePoint(older.p1()) + shift).clamped();
            const Point q = (WidePoint(older.p2()) + shift).clamped();
            const Point b1 = newer.p1();
            const Point b2 = newer.p2();
            const double straight = segmentLength(b1, r) + segmentLength(b2, q);
            const double cross = segmentLength(b1, q) + segmentLength(b2, r);
            // Move the endpoints as little as possible; a tie goes crosswise.
            newer.setEndpoint(1, cross > straight ? r : q);
            newer.setEndpoint(2, cross > straight ? q : r);
            break;
        }
        case AdjustMode::keepEndpoint1:
            newer.setEndpoint(2, farEndOfCopy(older, newer.p1(), newer.midpoint()));
            break;
        case AdjustMode::keepEndpoint2:
            newer.setEndpoint(1, farEndOfCopy(older, newer.p2(), newer.midpoint()));
            break;
    }
}

}  // namespace orlek
