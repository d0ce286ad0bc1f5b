// The refined reading of a stroke drawn round a figure. The segmenter's
// pieces are a faithful record of the pen: a round corner is a short piece
// of its own, a wobbly side two pieces, a hook a tiny piece at an end, and
// the end of the stroke stops short of its start or runs past it. Here the
// pieces are read as the sides the drawer meant.
#include "stroke/FigureRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

#include "geometry/Vector2.h"

namespace orlek {

namespace {

using Limits = FigureRefinementLimits;

using Vec = Vector2;

double distanceToSegment(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double lengthSquared = dot(ab, ab);
    if (lengthSquared == 0.0) return norm(p - a);
    const double t = std::clamp(dot(p - a, ab) / lengthSquared, 0.0, 1.0);
    return norm(p - (a + ab * t));
}

// Stroke positions from `from` to `to`, both included.
struct Range {
    std::size_t from;
    std::size_t to;
};

// A run of the stroke read as one straight piece, from a to b.
struct Piece {
    std::vector<Range> ranges;
    Vec a;
    Vec b;
    bool holdsStart = false;  // the piece the stroke began on

    double length() const { return norm(b - a); }
    Vec middle() const { return (a + b) * 0.5; }
};

// The unsigned turn in degrees from the direction of p to that of q.
double turnDegrees(const Piece& p, const Piece& q) {
    const Vec u = p.b - p.a;
    const Vec v = q.b - q.a;
    return std::fabs(std::atan2(cross(u, v), dot(u, v))) * 180.0 / 3.14159265358979323846;
}

// A straight line as a point on it and a unit direction.
struct FittedLine {
    Vec origin;
    Vec direction;
};

// Lines closer to parallel than this (sine of the angle) do not cross
// anywhere useful.
constexpr double parallelSine = 0.08;

bool crossing(const FittedLine& p, const FittedLine& q, Vec& at) {
    const double denominator = cross(p.direction, q.direction);
    if (std::fabs(denominator) < parallelSine) return false;
    const double t = cross(q.origin - p.origin, q.direction) / denominator;
    at = p.origin + p.direction * t;
    return true;
}

FittedLine chordLine(const Piece& piece) {
    const Vec d = piece.b - piece.a;
    const double n = norm(d);
    return {piece.a, n > 0.0 ? d * (1.0 / n) : Vec{1.0, 0.0}};
}

// The total least-squares line through the piece's points, leaving out the
// stretch near each end where the pen still turns from the corner.
FittedLine fitSide(const std::vector<Point>& points, const Piece& piece) {
    const FittedLine chord = chordLine(piece);
    const double length = piece.length();
    const double low = Limits::endTrimShare * length;
    const double high = length - low;
    double count = 0.0;
    Vec sum;
    for (const Range& range : piece.ranges) {
        for (std::size_t i = range.from; i <= range.to; ++i) {
            const Vec p = toVector(points[i]);
            const double along = dot(p - piece.a, chord.direction);
            if (along < low || along > high) continue;
            sum = sum + p;
            count += 1.0;
        }
    }
    if (count < 2.0) return chord;
    const Vec centre = sum * (1.0 / count);
    double sxx = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    for (const Range& range : piece.ranges) {
        for (std::size_t i = range.from; i <= range.to; ++i) {
            const Vec p = toVector(points[i]);
            const double along = dot(p - piece.a, chord.direction);
            if (along < low || along > high) continue;
            const Vec d = p - centre;
            sxx += d.x * d.x;
            sxy += d.x * d.y;
            syy += d.y * d.y;
        }
    }
    if (sxx + syy == 0.0) return chord;
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    Vec direction{std::cos(angle), std::sin(angle)};
    // Keep the direction of travel.
    if (dot(direction, chord.direction) < 0.0) direction = direction * -1.0;
    return {centre, direction};
}

// The polyline's corners as stroke positions, each the first occurrence at or
// after the one before, as the segmenter found them. Empty when one is not
// on the stroke.
std::vector<std::size_t> cornerPositions(const std::vector<Point>& points,
                                         const std::vector<Point>& polyline) {
    std::vector<std::size_t> positions;
    std::size_t at = 0;
    for (const Point& corner : polyline) {
        while (at < points.size() && !(points[at] == corner)) ++at;
        if (at == points.size()) return {};
        positions.push_back(at);
    }
    return positions;
}

bool isHook(const Piece& end, const Piece& neighbour) {
    return end.length() < Limits::hookLength &&
           end.length() < Limits::hookShare * neighbour.length();
}

void dropHooks(std::vector<Piece>& pieces) {
    // A hook is one short piece, rarely two.
    for (int i = 0; i < 2 && pieces.size() > 3 && isHook(pieces.front(), pieces[1]); ++i) {
        pieces.erase(pieces.begin());
    }
    for (int i = 0; i < 2 && pieces.size() > 3 && isHook(pieces.back(), pieces[pieces.size() - 2]);
         ++i) {
        pieces.pop_back();
    }
    if (!pieces.empty()) pieces.front().holdsStart = true;
}

// The larger side of the box round the points the pieces cover.
double figureSize(const std::vector<Point>& points, const std::vector<Piece>& pieces) {
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = maxX;
    for (std::size_t i = pieces.front().ranges.front().from; i <= pieces.back().ranges.back().to;
         ++i) {
        const Vec p = toVector(points[i]);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return std::max(maxX - minX, maxY - minY);
}

// The end near the start, also when it ran past the start along the first
// side or stopped on the way along the last.
bool endsNearStart(const std::vector<Piece>& pieces, double size) {
    const Piece& first = pieces.front();
    const Piece& last = pieces.back();
    const double gap =
        std::min({norm(last.b - first.a), distanceToSegment(last.b, first.a, first.b),
                  distanceToSegment(first.a, last.a, last.b)});
    return gap <= std::max(Limits::closingMinimum, Limits::closingShare * size);
}

// Pieces in cyclic order; a run that wraps round the end is turned to the
// front first, which keeps the cyclic order.
void bringToFront(std::vector<Piece>& pieces, std::size_t first) {
    std::rotate(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end());
}

// Pieces 0 and 1 become one, from 0's start to 1's end.
void mergeFrontPair(std::vector<Piece>& pieces) {
    Piece& kept = pieces[0];
    const Piece& next = pieces[1];
    kept.ranges.insert(kept.ranges.end(), next.ranges.begin(), next.ranges.end());
    kept.b = next.b;
    kept.holdsStart = kept.holdsStart || next.holdsStart;
    pieces.erase(pieces.begin() + 1);
}

// The neighbouring pair closest to one direction, merged when close enough.
bool mergeCollinear(std::vector<Piece>& pieces) {
    const std::size_t n = pieces.size();
    std::size_t best = n;
    double bestTurn = Limits::collinearDegrees;
    for (std::size_t i = 0; i < n; ++i) {
        const double turn = turnDegrees(pieces[i], pieces[(i + 1) % n]);
        if (turn < bestTurn) {
            bestTurn = turn;
            best = i;
        }
    }
    if (best == n) return false;
    bringToFront(pieces, best);
    mergeFrontPair(pieces);
    return true;
}

// Whether a short piece between two sides is their round corner: the sides'
// lines cross near it. A piece well shorter than both sides may cut any
// corner; one nearly as long as the shorter side only a corner of a right
// angle or so, and only when it turns about half of it at each end, as a
// chord of the rounding does.
bool isRoundCorner(const Piece& before, const Piece& piece, const Piece& after, Vec corner) {
    const double length = piece.length();
    const double share = length / std::min(before.length(), after.length());
    const double reach = norm(corner - piece.middle());
    if (share < Limits::cornerShare) return reach <= Limits::cornerReach * length + 4.0;
    const double turnIn = turnDegrees(before, piece);
    const double turnOut = turnDegrees(piece, after);
    const double evenness = std::min(turnIn, turnOut) / std::max({turnIn, turnOut, 1e-9});
    return share < Limits::squareCornerShare && length < Limits::squareCornerLength &&
           turnDegrees(before, after) <= Limits::squareCornerDegrees &&
           evenness >= Limits::cornerEvenness && reach <= Limits::squareCornerReach * length + 4.0;
}

// The shortest piece that sits between two longer sides as their round
// corner goes, and the sides meet where their lines cross. A short piece
// between two pieces of one direction is a kink in one side: all three
// become one.
bool removeCornerPiece(std::vector<Piece>& pieces) {
    const std::size_t n = pieces.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        return pieces[i].length() < pieces[j].length();
    });
    for (const std::size_t i : order) {
        const Piece& piece = pieces[i];
        const Piece& before = pieces[(i + n - 1) % n];
        const Piece& after = pieces[(i + 1) % n];
        const double length = piece.length();
        if (length >= Limits::cornerLength) return false;
        const double shorterSide = std::min(before.length(), after.length());
        if (length < Limits::cornerShare * shorterSide &&
            turnDegrees(before, after) < Limits::collinearDegrees) {
            bringToFront(pieces, (i + n - 1) % n);
            const bool start = pieces[1].holdsStart;
            pieces.erase(pieces.begin() + 1);
            pieces[0].holdsStart = pieces[0].holdsStart || start;
            mergeFrontPair(pieces);
            return true;
        }
        Vec corner;
        if (!crossing(chordLine(before), chordLine(after), corner)) continue;
        if (!isRoundCorner(before, piece, after, corner)) continue;
        bringToFront(pieces, i);
        const bool start = pieces[0].holdsStart;
        pieces.back().b = corner;
        pieces[1].a = corner;
        pieces[1].holdsStart = pieces[1].holdsStart || start;
        pieces.erase(pieces.begin());
        return true;
    }
    return false;
}

constexpr double pi = 3.14159265358979323846;

double degrees(double radians) {
    return radians * 180.0 / pi;
}

// The angle from a frame of right angles at `frame` (radians) to the
// direction, folded into [-45, 45) degrees.
double offFrame(Vec direction, double frame) {
    double off = std::fmod(degrees(std::atan2(direction.y, direction.x) - frame), 90.0);
    if (off < -45.0) off += 90.0;
    if (off >= 45.0) off -= 90.0;
    return off;
}

// Directions folded four times over and summed with weights, so that those
// a right angle apart add up: their mean is the frame they agree on.
struct FoldedDirections {
    double sumX = 0.0;
    double sumY = 0.0;
    double total = 0.0;

    void add(Vec direction, double weight) {
        const double angle = 4.0 * std::atan2(direction.y, direction.x);
        sumX += weight * std::cos(angle);
        sumY += weight * std::sin(angle);
        total += weight;
    }
    // The mean keeps more than this share of the weight (above 0: they
    // do not cancel out altogether).
    bool agreeOn(double share) const {
        const double kept = std::hypot(sumX, sumY);
        return total > 0.0 && kept > 0.0 && kept >= share * total;
    }
    // Radians, in (-45, 45] degrees.
    double frame() const { return std::atan2(sumY, sumX) / 4.0; }
};

// A figure drawn round right angles: each side is turned onto the nearest
// direction of one frame of right angles, about its middle, the frame the
// sides' own directions give (as a whole, by length), and the axes when the
// frame is near them. A side that leans far off the frame, or a figure whose
// sides lean off it much on the whole, was meant otherwise and is left as
// fitted. Right angles alternate with the sides, so only a figure of an
// even number of sides can be drawn so.
void squareUp(std::vector<FittedLine>& sides, const std::vector<Piece>& pieces) {
    const std::size_t n = sides.size();
    if (n < 4 || n % 2 != 0) return;
    FoldedDirections folded;
    for (std::size_t i = 0; i < n; ++i) folded.add(sides[i].direction, pieces[i].length());
    if (!folded.agreeOn(0.0)) return;
    const double total = folded.total;
    double frame = folded.frame();
    double mean = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double off = std::fabs(offFrame(sides[i].direction, frame));
        if (off > Limits::squareWorstDegrees) return;
        mean += pieces[i].length() * off;
    }
    if (mean / total > Limits::squareMeanDegrees) return;
    if (std::fabs(offFrame(Vec{1.0, 0.0}, frame)) <= Limits::squareAxisDegrees) frame = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        FittedLine& side = sides[i];
        const double turn = -offFrame(side.direction, frame) * pi / 180.0;
        const Vec middle = pieces[i].middle();
        // The middle of the side as fitted: the foot of the piece's middle.
        const Vec foot = side.origin + side.direction * dot(middle - side.origin, side.direction);
        side.direction = {side.direction.x * std::cos(turn) - side.direction.y * std::sin(turn),
                          side.direction.x * std::sin(turn) + side.direction.y * std::cos(turn)};
        side.origin = foot;
    }
}

// Which way of the frame (0 to 3, a right angle apart) a piece runs.
int frameWay(const Piece& piece, double frame) {
    const Vec d = piece.b - piece.a;
    const double turns = (std::atan2(d.y, d.x) - frame) / (pi / 2.0);
    return static_cast<int>(((std::lround(turns) % 4) + 4) % 4);
}

// The direction a figure's pieces agree on a right angle apart: their
// directions folded four times over, weighted by length. False when they
// agree on none.
bool frameOf(const std::vector<Piece>& pieces, double& frame) {
    FoldedDirections folded;
    for (const Piece& piece : pieces) {
        const Vec d = piece.b - piece.a;
        // By squared length: the sides speak louder than their corners.
        folded.add(d, dot(d, d));
    }
    if (!folded.agreeOn(Limits::frameAgreement)) return false;
    frame = folded.frame();
    return true;
}

bool onFrame(const Piece& piece, double frame) {
    return std::fabs(offFrame(piece.b - piece.a, frame)) <= Limits::squareWorstDegrees;
}

// Reads a figure drawn round right angles along its frame. A piece off the
// frame, shorter than both its neighbours, which lie on the frame a right
// angle apart, is their round corner and goes (their lines will meet where
// they cross); then neighbouring pieces that run the same way of the frame
// are one side, bowed or drawn in two goes, and become one. Nothing changes
// unless every piece left lies on the frame.
void readAlongFrame(std::vector<Piece>& pieces) {
    if (pieces.size() <= 4) return;
    double frame = 0.0;
    if (!frameOf(pieces, frame)) return;
    const std::size_t n = pieces.size();
    std::vector<bool> corner(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const Piece& piece = pieces[i];
        if (onFrame(piece, frame)) continue;
        const Piece& before = pieces[(i + n - 1) % n];
        const Piece& after = pieces[(i + 1) % n];
        if (!onFrame(before, frame) || !onFrame(after, frame)) return;
        const int wayBefore = frameWay(before, frame);
        const int wayAfter = frameWay(after, frame);
        const bool quarterTurn = (wayBefore + 1) % 4 == wayAfter || (wayAfter + 1) % 4 == wayBefore;
        if (!quarterTurn || piece.length() >= Limits::frameCornerShare *
                                                  std::min(before.length(), after.length())) {
            return;
        }
        corner[i] = true;
    }
    std::vector<Piece> kept;
    for (std::size_t i = 0; i < n; ++i) {
        if (corner[i]) {
            // The side after a corner the stroke began on holds its start.
            if (pieces[i].holdsStart) pieces[(i + 1) % n].holdsStart = true;
            continue;
        }
        kept.push_back(pieces[i]);
    }
    if (corner[n - 1] && pieces[n - 1].holdsStart) kept.front().holdsStart = true;
    if (kept.size() < 4) return;
    pieces = std::move(kept);
    bool joined = true;
    while (joined && pieces.size() > 4) {
        joined = false;
        const std::size_t m = pieces.size();
        for (std::size_t i = 0; i < m; ++i) {
            if (frameWay(pieces[i], frame) != frameWay(pieces[(i + 1) % m], frame)) continue;
            bringToFront(pieces, i);
            mergeFrontPair(pieces);
            joined = true;
            break;
        }
    }
}

Point toPoint(Vec v) {
    return Point{static_cast<std::int32_t>(std::lround(v.x)),
                 static_cast<std::int32_t>(std::lround(v.y))};
}

}  // namespace

std::optional<ClosedFigure> refineClosedFigure(const std::vector<Point>& points,
                                               const std::vector<Point>& polyline) {
    // Three pieces at least can go round a figure.
    if (polyline.size() < 4) return std::nullopt;
    const std::vector<std::size_t> positions = cornerPositions(points, polyline);
    if (positions.empty()) return std::nullopt;
    // Coordinates far off the canvas are no hand-drawn figure.
    constexpr std::int32_t farOff = 1 << 24;
    for (const Point& p : polyline) {
        if (p.x > farOff || p.x < -farOff || p.y > farOff || p.y < -farOff) return std::nullopt;
    }

    std::vector<Piece> pieces;
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
        pieces.push_back(Piece{
            {{positions[k], positions[k + 1]}}, toVector(polyline[k]), toVector(polyline[k + 1])});
    }
    dropHooks(pieces);
    if (pieces.size() < 3) return std::nullopt;
    const double size = figureSize(points, pieces);
    if (!endsNearStart(pieces, size)) return std::nullopt;

    // From here on the pieces go round: the last one's neighbour is the first.
    while (pieces.size() > 3 && (mergeCollinear(pieces) || removeCornerPiece(pieces))) {
    }
    if (pieces.size() < 3) return std::nullopt;
    readAlongFrame(pieces);
    const auto start = std::find_if(pieces.begin(), pieces.end(),
                                    [](const Piece& piece) { return piece.holdsStart; });
    if (start != pieces.end())
        bringToFront(pieces, static_cast<std::size_t>(start - pieces.begin()));

    std::vector<FittedLine> sides;
    for (const Piece& piece : pieces) sides.push_back(fitSide(points, piece));
    squareUp(sides, pieces);
    ClosedFigure figure;
    const std::size_t n = pieces.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t before = (i + n - 1) % n;
        const Vec between = (pieces[before].b + pieces[i].a) * 0.5;
        Vec corner;
        // Sides that barely turn, or cross far away, meet half way instead.
        if (!crossing(sides[before], sides[i], corner) || norm(corner - between) > 0.5 * size) {
            corner = between;
        }
        const Point p = toPoint(corner);
        if (figure.corners.empty() || !(figure.corners.back() == p)) figure.corners.push_back(p);
    }
    while (figure.corners.size() > 1 && figure.corners.back() == figure.corners.front()) {
        figure.corners.pop_back();
    }
    if (figure.corners.size() < 3) return std::nullopt;
    return figure;
}

}  // namespace orlek
