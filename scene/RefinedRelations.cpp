// Right angles, lines continued across a gap and T-joints: the refined
// mode's relations, in plain vector arithmetic on the lines' ends.
#include "scene/RefinedRelations.h"

#include <algorithm>
#include <cmath>

#include "geometry/Vector2.h"
#include "scene/Relations.h"

namespace orlek {

namespace {

using Vec = Vector2;

Point toPoint(Vec v) {
    return Point{roundHalfUp(v.x), roundHalfUp(v.y)};
}

Vec endOf(const Line& line, int which) {
    return toVector(which == 1 ? line.p1() : line.p2());
}

// The sine of the angle between the lines' directions, 0 when parallel.
double sineBetween(const Line& a, const Line& b) {
    const Vec u = endOf(a, 2) - endOf(a, 1);
    const Vec v = endOf(b, 2) - endOf(b, 1);
    const double lengths = norm(u) * norm(v);
    return lengths > 0.0 ? std::fabs(cross(u, v)) / lengths : 0.0;
}

double degreesToSine(double degrees) {
    return std::sin(degrees * 3.14159265358979323846 / 180.0);
}

// Where a point falls along a line: 0 at p1, 1 at p2.
double along(const Line& line, Vec p) {
    const Vec a = endOf(line, 1);
    const Vec d = endOf(line, 2) - a;
    const double lengthSquared = dot(d, d);
    return lengthSquared > 0.0 ? dot(p - a, d) / lengthSquared : 0.0;
}

// The point of the line's extension nearest p.
Vec footOn(const Line& line, Vec p) {
    const Vec a = endOf(line, 1);
    return a + (endOf(line, 2) - a) * along(line, p);
}

// The end of the newer line nearest the older line's body, 1 or 2.
int endNearest(const Line& older, const Line& newer) {
    const auto gap = [&](int which) {
        const Vec p = endOf(newer, which);
        const double t = std::clamp(along(older, p), 0.0, 1.0);
        const Vec a = endOf(older, 1);
        return norm(p - (a + (endOf(older, 2) - a) * t));
    };
    return gap(1) <= gap(2) ? 1 : 2;
}

// The newer line's end the mode keeps, or 0 when both are free.
int keptEnd(AdjustMode mode) {
    return mode == AdjustMode::keepEndpoint1 ? 1 : mode == AdjustMode::keepEndpoint2 ? 2 : 0;
}

}  // namespace

bool looksPerpendicular(const Line& older, const Line& newer) {
    if (older.length() <= 0.0 || newer.length() <= 0.0) return false;
    bool joined = false;
    for (int i = 1; i <= 2 && !joined; ++i) {
        for (int j = 1; j <= 2 && !joined; ++j) {
            joined = norm(endOf(older, i) - endOf(newer, j)) < jointTolerance;
        }
    }
    // Within the tolerance of a right angle: the sine of the angle between
    // them above the cosine of the tolerance.
    return joined &&
           sineBetween(older, newer) > std::cos(straightTolerance * 3.14159265358979323846 / 180.0);
}

bool looksCollinear(const Line& older, const Line& newer) {
    const double olderLength = older.length();
    const double newerLength = newer.length();
    if (olderLength <= 0.0 || newerLength <= 0.0) return false;
    if (sineBetween(older, newer) >= degreesToSine(straightTolerance)) return false;
    const int near = endNearest(older, newer);
    const Vec nearEnd = endOf(newer, near);
    const Vec farEnd = endOf(newer, near == 1 ? 2 : 1);
    const double nearAlong = along(older, nearEnd);
    const double farAlong = along(older, farEnd);
    // Beyond one end of the older line, the far end further out.
    const bool beyondEnd2 = nearAlong > 1.0 && farAlong > nearAlong;
    const bool beyondEnd1 = nearAlong < 0.0 && farAlong < nearAlong;
    if (!beyondEnd1 && !beyondEnd2) return false;
    const double gap = norm(nearEnd - endOf(older, beyondEnd2 ? 2 : 1));
    if (gap <= jointTolerance || gap > newerLength) return false;
    return norm(nearEnd - footOn(older, nearEnd)) < jointTolerance;
}

bool looksPointOnLine(const Line& older, const Line& newer) {
    const double olderLength = older.length();
    if (olderLength <= 2.0 * jointTolerance || newer.length() <= 0.0) return false;
    if (sineBetween(older, newer) < degreesToSine(straightTolerance)) return false;
    const Vec end = endOf(newer, endNearest(older, newer));
    const double t = along(older, end);
    // Within the interior: further than the joint tolerance from each end.
    const double margin = jointTolerance / olderLength;
    if (t <= margin || t >= 1.0 - margin) return false;
    return norm(end - footOn(older, end)) < jointTolerance;
}

void makePerpendicular(const Line& older, Line& newer, AdjustMode mode) {
    const Vec u = endOf(older, 2) - endOf(older, 1);
    const double olderLength = norm(u);
    if (olderLength <= 0.0) return;
    const int kept = keptEnd(mode);
    const Vec pivot = kept == 0 ? (endOf(newer, 1) + endOf(newer, 2)) * 0.5 : endOf(newer, kept);
    const Vec from = kept == 0 ? endOf(newer, 1) : pivot;
    const Vec to = kept == 2 ? endOf(newer, 1) : endOf(newer, 2);
    const Vec current = to - from;
    // The right angle to the older line nearest the way the newer one runs.
    Vec normal{-u.y / olderLength, u.x / olderLength};
    if (dot(normal, current) < 0.0) normal = normal * -1.0;
    const double length = newer.length();
    if (kept == 0) {
        newer.setEndpoint(1, toPoint(pivot - normal * (length / 2.0)));
        newer.setEndpoint(2, toPoint(pivot + normal * (length / 2.0)));
    } else {
        newer.setEndpoint(kept == 1 ? 2 : 1, toPoint(pivot + normal * length));
    }
}

void makeCollinear(const Line& older, Line& newer, AdjustMode mode) {
    if (keptEnd(mode) != 0 || older.length() <= 0.0) return;
    const Vec p1 = footOn(older, endOf(newer, 1));
    const Vec p2 = footOn(older, endOf(newer, 2));
    newer.setEndpoint(1, toPoint(p1));
    newer.setEndpoint(2, toPoint(p2));
}

void placeEndOnLine(const Line& older, Line& newer, AdjustMode mode) {
    if (older.length() <= 0.0) return;
    const int end = endNearest(older, newer);
    const int kept = keptEnd(mode);
    if (kept == end) return;
    const Vec p = endOf(newer, end);
    const double t = std::clamp(along(older, p), 0.0, 1.0);
    const Vec a = endOf(older, 1);
    const Point foot = toPoint(a + (endOf(older, 2) - a) * t);
    if (kept == 0) {
        newer.translate(foot - (end == 1 ? newer.p1() : newer.p2()));
    } else {
        newer.setEndpoint(end, foot);
    }
}

}  // namespace orlek
