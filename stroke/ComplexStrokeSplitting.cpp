// The second stage of the segmenter: a stroke that is not one straight line
// is reduced to a list of corners in six phases (candidates, split, merge,
// straightness, short pieces, output).
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>

#include "geometry/Measures.h"
#include "stroke/LeastSquaresSums.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"

namespace orlek {

namespace {

// Starting extremes of the candidate search. Points beyond them (off the
// canvas) simply never count as extreme.
constexpr std::int32_t initialMinimum = 20000;
constexpr std::int32_t initialMaximum = -1;
// Fixed origin of the merge fit.
constexpr std::int64_t mergeOriginX = 400;
constexpr std::int64_t mergeOriginY = 300;
// A corner whose angle lies strictly within this many degrees of 180 goes.
constexpr double straightBandDegrees = 20.0;
// The printed angle divides by this rather than by pi.
constexpr double printedPi = 3.14;
// Pieces shorter than this (pixels) are dropped with their end corner.
constexpr double minimumPieceLength = 5.0;

constexpr const char* splitFault = "PRISLO JE DO NAPAKE V GETPOINTPOS";

Int128 absolute(Int128 value) {
    return value < 0 ? -value : value;
}

// Keeps only the two ends of every run of consecutive corners that share the
// coordinate picked by `key`.
template <class Key>
void thinRuns(CornerList& corners, Key key) {
    auto first = corners.begin();
    while (first != corners.end()) {
        auto last = first;
        auto next = std::next(last);
        while (next != corners.end() && key(*next) == key(*first)) {
            last = next;
            ++next;
        }
        if (last != first) corners.erase(std::next(first), last);
        first = next;
    }
}

// Direction from `from` to `to` in radians, in [0, 2 pi).
double direction(Point from, Point to) {
    const double angle = std::atan2(static_cast<double>(std::int64_t{to.y} - from.y),
                                    static_cast<double>(std::int64_t{to.x} - from.x));
    return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

void tracePiece(Point from, Point to) {
    trace() << "Crta:"
            << "(" << from.x << "," << from.y << ") "
            << "(" << to.x << "," << to.y << ") ";
}

void tracePieces(const CornerList& corners) {
    if (corners.empty()) return;
    for (auto it = corners.begin(), next = std::next(it); next != corners.end(); ++it, ++next) {
        tracePiece(*it, *next);
    }
}

}  // namespace

void StrokeSegmenter::findComplexLines() {
    trace() << "Find complex lines poklican!";
    CornerList corners = extremePoints();
    splitPieces(corners);
    tracePieces(corners);
    trace() << "----------------------------------------";
    mergePieces(corners);
    removeStraightCorners(corners);
    removeShortPieces(corners);
    queuePieces(corners);
    tracePieces(corners);
}

CornerList StrokeSegmenter::extremePoints() const {
    CornerList corners;
    if (strokePoints_.empty()) return corners;

    std::int32_t minX = initialMinimum;
    std::int32_t minY = initialMinimum;
    std::int32_t maxX = initialMaximum;
    std::int32_t maxY = initialMaximum;
    for (const Point& p : strokePoints_) {
        if (p.x < minX) minX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.x > maxX) maxX = p.x;
        if (p.y > maxY) maxY = p.y;
    }
    for (std::size_t i = 1; i + 1 < strokePoints_.size(); ++i) {
        const Point& p = strokePoints_[i];
        if (p.y == minY || p.y == maxY || p.x == minX || p.x == maxX) corners.push_back(p);
    }
    corners.push_front(strokePoints_.front());
    corners.push_back(strokePoints_.back());

    thinRuns(corners, [](const Point& p) { return p.y; });
    thinRuns(corners, [](const Point& p) { return p.x; });
    return corners;
}

std::size_t StrokeSegmenter::findPointNode(std::size_t start, Point point) const {
    for (std::size_t i = start; i < strokePoints_.size(); ++i) {
        if (strokePoints_[i] == point) return i;
    }
    return strokePoints_.size();
}

bool StrokeSegmenter::getPointPos(CornerList& corners, CornerList::iterator position,
                                  std::size_t from, std::size_t to, float tolerance,
                                  bool mergeMode) const {
    return mergeMode ? mergeTest(corners, position, from, to, tolerance)
                     : splitTest(corners, position, from, to, tolerance);
}

bool StrokeSegmenter::splitTest(CornerList& corners, CornerList::iterator position,
                                std::size_t from, std::size_t to, float tolerance) const {
    // Every corner is found among the points, so `to` is a real position; the
    // bound check only keeps a broken caller from reading past the end.
    if (from >= to || to >= strokePoints_.size() || strokePoints_[from] == strokePoints_[to]) {
        trace() << splitFault;  // no point, or a chord of length 0: accept as it is
        return true;
    }
    // The chord as A x + B y + C = 0, evaluated exactly: |A|, |B| <= 2^32 and
    // coordinates <= 2^31, so each value stays near 2^65 and their sum near 2^97.
    const Point start = strokePoints_[from];
    const Point end = strokePoints_[to];
    const std::int64_t a = std::int64_t{end.y} - start.y;
    const std::int64_t b = std::int64_t{start.x} - end.x;
    const Int128 c = -(static_cast<Int128>(a) * start.x + static_cast<Int128>(b) * start.y);

    Int128 total = 0;
    Int128 largest = -1;
    std::size_t farthest = from;
    for (std::size_t i = from; i < to; ++i) {
        const Point& p = strokePoints_[i];
        const Int128 value =
            absolute(static_cast<Int128>(a) * p.x + static_cast<Int128>(b) * p.y + c);
        total += value;
        if (value > largest) {  // strictly: of equal maxima the earliest wins
            largest = value;
            farthest = i;
        }
    }
    const double chordLength = std::sqrt(static_cast<double>(a) * static_cast<double>(a) +
                                         static_cast<double>(b) * static_cast<double>(b));
    const double meanDistance =
        static_cast<double>(total) / static_cast<double>(to - from) / chordLength;
    if (meanDistance < tolerance) return true;
    // All points on the chord (possible only with a tolerance of 0 or less):
    // the farthest is the first point, and inserting it would loop for ever.
    if (farthest == from) return true;
    corners.insert(position, strokePoints_[farthest]);
    return false;
}

bool StrokeSegmenter::mergeTest(CornerList& corners, CornerList::iterator position,
                                std::size_t from, std::size_t to, float tolerance) const {
    LeastSquaresSums sums;
    for (std::size_t i = from; i < to && i < strokePoints_.size(); ++i) {
        const Point& p = strokePoints_[i];
        sums.add(p.x - mergeOriginX, p.y - mergeOriginY);
    }
    const bool fitDefined = !sums.allShareOneX();
    // With no fit the points lie on their own vertical line: reported as 0.
    double meanDistance = 0.0;
    if (!fitDefined) {
        trace() << "Navpicna crta :)";
    } else {
        const double m = static_cast<double>(sums.slopeNumerator()) /
                         static_cast<double>(sums.slopeDenominator());
        const double count = static_cast<double>(sums.count);
        const double b =
            (static_cast<double>(sums.sumY) - m * static_cast<double>(sums.sumX)) / count;
        const double norm = std::sqrt(m * m + 1.0);
        double distanceSum = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            const Point& p = strokePoints_[i];
            const auto dx = static_cast<double>(p.x - mergeOriginX);
            const auto dy = static_cast<double>(p.y - mergeOriginY);
            distanceSum += std::fabs(m * dx - dy + b) / norm;
        }
        meanDistance = distanceSum / count;
    }
    trace() << meanDistance;
    if (fitDefined && meanDistance < tolerance) {
        corners.erase(position);
        return true;
    }
    return false;
}

// Left to right: a piece whose points lie too far from its chord is cut at
// its farthest point, and the left part is tested again first.
void StrokeSegmenter::splitPieces(CornerList& corners) const {
    if (corners.size() < 2) return;
    auto current = std::next(corners.begin());
    std::size_t from = findPointNode(0, corners.front());
    std::size_t to = findPointNode(from, *current);
    for (;;) {
        if (getPointPos(corners, current, from, to, parameters_.splitTolerance, false)) {
            if (++current == corners.end()) return;
            from = to;
            to = findPointNode(to, *current);
        } else {
            --current;  // the corner just inserted
            to = findPointNode(from, *current);
        }
    }
}

// Removes the middle of three corners when the points of both its pieces lie
// close to one common line.
void StrokeSegmenter::mergePieces(CornerList& corners) const {
    if (corners.size() <= 2) return;
    auto middle = std::next(corners.begin());
    auto end = std::next(middle);
    std::size_t from = findPointNode(0, corners.front());
    std::size_t to = findPointNode(from, *end);
    for (;;) {
        const Point middlePoint = *middle;
        if (!getPointPos(corners, middle, from, to, parameters_.mergeTolerance, true)) {
            from = findPointNode(from, middlePoint);
        }
        middle = end;
        if (++end == corners.end()) return;
        to = findPointNode(from, *end);
    }
}

// Removes corners at which the path goes on nearly straight.
void StrokeSegmenter::removeStraightCorners(CornerList& corners) const {
    if (corners.size() < 3) return;
    Point p = corners.front();
    auto q = std::next(corners.begin());
    for (auto r = std::next(q); r != corners.end(); ++r) {
        // Degrees times pi, kept in single precision as the angle always was.
        const auto deg =
            static_cast<float>(std::fabs(direction(*q, p) - direction(*q, *r)) * 180.0);
        trace() << "Kot " << static_cast<double>(deg) * (1.0 / printedPi) - 180.0;
        if (std::fabs(static_cast<double>(deg) * (1.0 / std::numbers::pi) - 180.0) <
            straightBandDegrees) {
            corners.erase(q);
            trace() << "Zbrisal sem ene stvar";
        } else {
            p = *q;
        }
        q = r;
    }
}

void StrokeSegmenter::removeShortPieces(CornerList& corners) const {
    if (corners.empty()) return;
    auto x = corners.begin();
    for (auto y = std::next(x); y != corners.end(); y = std::next(x)) {
        if (segmentLength(*x, *y) < minimumPieceLength) {
            corners.erase(y);
            trace() << "Zbrisal sem eno stvar, ker je bila crta prekratka.";
        } else {
            x = y;
        }
    }
}

void StrokeSegmenter::queuePieces(const CornerList& corners) {
    if (corners.empty()) return;
    for (auto it = corners.begin(), next = std::next(it); next != corners.end(); ++it, ++next) {
        lineQueue_.push(std::make_unique<Line>(*it, *next));
    }
}

}  // namespace orlek
