// The second stage of the segmenter: a stroke that is not one straight line
// is reduced to a list of corners in six phases (candidates, split, merge,
// straightness, short pieces, output).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <optional>
#include <vector>

#include "geometry/Measures.h"
#include "stroke/FarthestFromChord.h"
#include "stroke/LeastSquaresSums.h"
#include "stroke/MergeRanges.h"
#include "stroke/StrokePieces.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"
#include "support/TraceTexts.h"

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

// Strokes at least this long get hulls for a split test that never accepts
// on the mean: shorter ones are walked faster than the hulls are built.
constexpr std::size_t hullWorthPoints = 512;

// The chord through `start` as A x + B y + C = 0, evaluated exactly: in 128
// bits |A|, |B| <= 2^32 and coordinates <= 2^31 keep each value near 2^65 and
// their sum near 2^97; Wide may be 64 bits where fitsNarrowSums allows.
template <class Wide>
class ChordValues {
  public:
    ChordValues(Point start, std::int64_t a, std::int64_t b)
        : a_(a), b_(b), c_(-(static_cast<Wide>(a) * start.x + static_cast<Wide>(b) * start.y)) {}

    // |A x + B y + C| at p.
    Wide at(const Point& p) const {
        const Wide value = a_ * p.x + b_ * p.y + c_;
        return value < 0 ? -value : value;
    }

  private:
    Wide a_, b_, c_;
};

// The split test of the points from `from` to `to` against the chord that
// starts at points[from] and has the coefficients a, b: the position of the
// point to cut at, or none when the piece is accepted.
template <class Wide>
std::optional<std::size_t> chordCut(const Point* points, std::size_t from, std::size_t to,
                                    std::int64_t a, std::int64_t b, double tolerance) {
    const ChordValues<Wide> chord(points[from], a, b);
    Wide total = 0;
    Wide largest = 0;
    std::size_t farthest = from;
    for (std::size_t i = from; i < to; ++i) {
        const Wide value = chord.at(points[i]);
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
    if (meanDistance < tolerance) return std::nullopt;
    // All points on the chord (possible only with a tolerance of 0 or less):
    // the farthest is the first point, and inserting it would loop for ever.
    if (farthest == from) return std::nullopt;
    return farthest;
}

// Keeps only the two ends of every run of consecutive candidates that share
// the coordinate picked by `key`. Done on a vector: on a stroke along the box
// every pixel is a candidate.
template <class Key>
void thinRuns(std::vector<Point>& candidates, Key key) {
    std::size_t kept = 0;
    for (std::size_t first = 0; first < candidates.size();) {
        std::size_t last = first;
        while (last + 1 < candidates.size() &&
               key(candidates[last + 1]) == key(candidates[first])) {
            ++last;
        }
        candidates[kept++] = candidates[first];
        if (last != first) candidates[kept++] = candidates[last];
        first = last + 1;
    }
    candidates.resize(kept);
}

// Direction from `from` to `to` in radians, in [0, 2 pi).
double direction(Point from, Point to) {
    const double angle = std::atan2(static_cast<double>(std::int64_t{to.y} - from.y),
                                    static_cast<double>(std::int64_t{to.x} - from.x));
    return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

void tracePiece(Point from, Point to) {
    trace() << traceText::piece << "(" << from.x << "," << from.y << ") "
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
    trace() << traceText::complexLines;
    CornerList corners = pieces_.extremePoints();
    splitPieces(pieces_, corners, parameters_.splitTolerance);
    tracePieces(corners);
    trace() << traceText::phaseSeparator;
    mergePieces(pieces_, corners, parameters_.mergeTolerance);
    removeStraightCorners(corners);
    removeShortPieces(corners);
    queuePieces(corners);
    tracePieces(corners);
}

CornerList StrokePieces::extremePoints() const {
    if (points_.empty()) return {};

    std::int32_t minX = initialMinimum;
    std::int32_t minY = initialMinimum;
    std::int32_t maxX = initialMaximum;
    std::int32_t maxY = initialMaximum;
    for (const Point& p : points_) {
        if (p.x < minX) minX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.x > maxX) maxX = p.x;
        if (p.y > maxY) maxY = p.y;
    }
    std::vector<Point> candidates{points_.front()};
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        const Point& p = points_[i];
        if (p.y == minY || p.y == maxY || p.x == minX || p.x == maxX) candidates.push_back(p);
    }
    candidates.push_back(points_.back());

    thinRuns(candidates, [](const Point& p) { return p.y; });
    thinRuns(candidates, [](const Point& p) { return p.x; });
    return {candidates.begin(), candidates.end()};
}

std::size_t StrokePieces::findPointNode(std::size_t start, Point point) const {
    for (std::size_t i = start; i < points_.size(); ++i) {
        if (points_[i] == point) return i;
    }
    return points_.size();
}

bool StrokePieces::getPointPos(CornerList& corners, CornerList::iterator position, std::size_t from,
                               std::size_t to, float tolerance, bool mergeMode) const {
    return mergeMode ? mergeTest(corners, position, from, to, tolerance)
                     : splitTest(corners, position, from, to, tolerance);
}

bool StrokePieces::splitTest(CornerList& corners, CornerList::iterator position, std::size_t from,
                             std::size_t to, float tolerance, std::size_t* cut,
                             const FarthestFromChord* hulls) const {
    // Every corner is found among the points, so `to` is a real position; the
    // bound check only keeps a broken caller from reading past the end.
    if (from >= to || to >= points_.size() || points_[from] == points_[to]) {
        trace() << traceText::splitFault;  // no point, or a chord of length 0: accept as it is
        return true;
    }
    const Point start = points_[from];
    const Point end = points_[to];
    const std::int64_t a = std::int64_t{end.y} - start.y;
    const std::int64_t b = std::int64_t{start.x} - end.x;
    const Point* points = points_.data();
    if (hulls != nullptr && !(tolerance > 0.0f)) {
        // The mean distance is never below such a tolerance: only where the
        // farthest point lies counts.
        const Int128 c = -(Int128{a} * start.x + Int128{b} * start.y);
        const std::size_t farthest = hulls->farthest(from, to, a, b, c);
        if (farthest == from) return true;
        corners.insert(position, points_[farthest]);
        if (cut) *cut = farthest;
        return false;
    }
    const std::optional<std::size_t> farthest =
        fitsNarrowSums(coordinateBound_, to - from)
            ? chordCut<std::int64_t>(points, from, to, a, b, tolerance)
            : chordCut<Int128>(points, from, to, a, b, tolerance);
    if (!farthest) return true;
    corners.insert(position, points_[*farthest]);
    if (cut) *cut = *farthest;
    return false;
}

bool StrokePieces::mergeTest(CornerList& corners, CornerList::iterator position, std::size_t from,
                             std::size_t to, float tolerance, MergeRanges* ranges) const {
    to = std::min(to, points_.size());
    from = std::min(from, to);
    const LeastSquaresSums sums =
        ranges ? ranges->sums(from, to)
               : LeastSquaresSums::over(points_.data() + from, points_.data() + to, mergeOriginX,
                                        mergeOriginY, std::max(coordinateBound_, mergeOriginX));
    const bool fitDefined = !sums.allShareOneX();
    // With no fit the points lie on their own vertical line: reported as 0.
    double meanDistance = 0.0;
    if (!fitDefined) {
        trace() << traceText::verticalLine;
    } else {
        const double m = static_cast<double>(sums.slopeNumerator()) /
                         static_cast<double>(sums.slopeDenominator());
        const double count = static_cast<double>(sums.count);
        const double b =
            (static_cast<double>(sums.sumY) - m * static_cast<double>(sums.sumX)) / count;
        const double norm = std::sqrt(m * m + 1.0);
        meanDistance = ranges ? ranges->meanDistance(from, to, m, b, norm, tolerance)
                              : walkMeanDistance(points_.data() + from, points_.data() + to,
                                                 mergeOriginX, mergeOriginY, m, b, norm);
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
void splitPieces(const StrokePieces& pieces, CornerList& corners, float tolerance) {
    if (corners.size() < 2) return;
    auto current = std::next(corners.begin());
    std::size_t from = pieces.findPointNode(0, corners.front());
    std::size_t to = pieces.findPointNode(from, *current);
    // Positions of the corners right of `current` that were cut before, the
    // nearest on top. They save the scans of findPointNode, with the same
    // results: a cut corner's point occurs nowhere between `from` and the cut
    // (an earlier copy would itself have been the farthest point), and a
    // pending corner's nowhere between its piece's start and itself.
    std::vector<std::size_t> pendingEnds;
    std::optional<FarthestFromChord> hulls;
    if (!(tolerance > 0.0f) && pieces.points().size() >= hullWorthPoints)
        hulls.emplace(pieces.points());
    for (;;) {
        std::size_t cut = 0;
        if (pieces.splitTest(corners, current, from, to, tolerance, &cut,
                             hulls ? &*hulls : nullptr)) {
            if (++current == corners.end()) return;
            from = to;
            if (pendingEnds.empty()) {
                to = pieces.findPointNode(to, *current);
            } else {
                to = pendingEnds.back();
                pendingEnds.pop_back();
            }
        } else {
            --current;  // the corner just inserted
            pendingEnds.push_back(to);
            to = cut;
        }
    }
}

// Removes the middle of three corners when the points of both its pieces lie
// close to one common line. A run of merges keeps its start and grows at the
// end; MergeRanges answers each test of it without walking the whole range.
void mergePieces(const StrokePieces& pieces, CornerList& corners, float tolerance,
                 MergeAnswerCounts* counts) {
    if (corners.size() <= 2) return;
    MergeRanges ranges(pieces.points(), mergeOriginX, mergeOriginY,
                       std::max(pieces.coordinateBound(), mergeOriginX));
    auto middle = std::next(corners.begin());
    auto end = std::next(middle);
    std::size_t from = ranges.firstAtOrAfter(0, corners.front());
    std::size_t to = ranges.firstAtOrAfter(from, *end);
    for (;;) {
        const Point middlePoint = *middle;
        if (!pieces.mergeTest(corners, middle, from, to, tolerance, &ranges)) {
            from = ranges.firstAtOrAfter(from, middlePoint);
        }
        middle = end;
        if (++end == corners.end()) break;
        to = ranges.firstAtOrAfter(from, *end);
    }
    if (counts) {
        counts->indexed += ranges.indexedAnswers();
        counts->byLattice += ranges.latticeAnswers();
        counts->fallbacks += ranges.walkedFallbacks();
    }
}

// Removes corners at which the path goes on nearly straight.
void removeStraightCorners(CornerList& corners) {
    if (corners.size() < 3) return;
    Point p = corners.front();
    auto q = std::next(corners.begin());
    for (auto r = std::next(q); r != corners.end(); ++r) {
        // Degrees times pi, kept in single precision as the angle always was.
        const auto deg =
            static_cast<float>(std::fabs(direction(*q, p) - direction(*q, *r)) * 180.0);
        trace() << traceText::cornerAngle << static_cast<double>(deg) * (1.0 / printedPi) - 180.0;
        if (std::fabs(static_cast<double>(deg) * (1.0 / std::numbers::pi) - 180.0) <
            straightBandDegrees) {
            corners.erase(q);
            trace() << traceText::straightCornerRemoved;
        } else {
            p = *q;
        }
        q = r;
    }
}

void removeShortPieces(CornerList& corners) {
    if (corners.empty()) return;
    auto x = corners.begin();
    for (auto y = std::next(x); y != corners.end(); y = std::next(x)) {
        if (segmentLength(*x, *y) < minimumPieceLength) {
            corners.erase(y);
            trace() << traceText::shortPieceRemoved;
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
