/*
 * Makes strokes that look drawn by hand, from one seeded random source. A figure starts as a few
 * corners about the origin, which are turned, shaken and moved onto the canvas; drawPath then runs
 * a dense path through them, with round corners, bows, a gap or overshoot and hooks, and samples
 * it into whole-pixel pointer positions. strokeThrough joins such positions into a Stroke. The
 * random draws share one sequence, so adding, removing or reordering a draw changes the strokes
 * that follow for a given seed.
 */
#include "handdrawn/HandDrawnStrokes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace orlek {

namespace {

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k};
}
double norm(Vec a) {
    return std::hypot(a.x, a.y);
}
// A zero vector has no direction; it gives (1, 0), so that coinciding points never lead to a
// division by zero.
Vec unit(Vec a) {
    const double n = norm(a);
    return n > 0.0 ? a * (1.0 / n) : Vec{1.0, 0.0};
}
Vec rotated(Vec a, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Dense points along an ideal path; a step below a pixel.
constexpr double pathStep = 0.5;

// The path must already hold a point to go on from. At least one point is pushed, even for length
// 0; a length of 1.2 gives ceil(2.4) = 3 steps of 0.4.
void appendLine(std::vector<Vec>& path, Vec to) {
    const Vec from = path.back();
    const double length = norm(to - from);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / pathStep)));
    for (int i = 1; i <= steps; ++i) path.push_back(from + (to - from) * (i / double(steps)));
}

// A side from the path's end to `to`, bowed sideways at its middle by `bow`
// times its length.
void appendSide(std::vector<Vec>& path, Vec to, double bow) {
    const Vec from = path.back();
    const double length = norm(to - from);
    if (bow == 0.0 || length == 0.0) {
        appendLine(path, to);
        return;
    }
    const Vec along = to - from;
    // The side turned by a quarter and cut to length 1, so that the bow below is measured in
    // pixels.
    const Vec normal = Vec{-along.y, along.x} * (1.0 / length);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / pathStep)));
    for (int i = 1; i <= steps; ++i) {
        const double t = i / double(steps);
        // 4t(1 - t) is 0 at both ends and 1 at the middle, so the side still meets its end points:
        // 100 pixels with a bow of 0.04 stray 4 pixels at the middle. A negative bow goes to the
        // other side.
        path.push_back(from + along * t + normal * (bow * length * 4.0 * t * (1.0 - t)));
    }
}

// Goes round `corner` from the side coming in along `in` (bowed by `bow`) to
// the side going out along `out`, on a circle of radius `radius` touching
// both sides.
void appendRoundCorner(std::vector<Vec>& path, Vec corner, Vec in, Vec out, double radius,
                       double bow) {
    // `in` and `out` must have length 1 for this to be the angle between them. Rounding can carry
    // the product just past 1, where acos gives NaN, hence the clamp.
    const double turn = std::acos(std::clamp(in.x * out.x + in.y * out.y, -1.0, 1.0));
    // How far before the corner the circle touches the side: at a right angle tan(45 degrees) is
    // 1, so a radius of 20 starts the curve 20 pixels early and ends it 20 pixels along `out`.
    const double tangent = radius * std::tan(turn / 2.0);
    if (radius <= 0.0 || tangent <= 0.0) {
        appendSide(path, corner, bow);
        return;
    }
    const Vec enter = corner - in * tangent;
    appendSide(path, enter, bow);
    // The sign of the cross product tells which way the path turns; it puts the centre on the
    // inner side and also sets the direction of the rotation below.
    const double side = in.x * out.y - in.y * out.x >= 0.0 ? 1.0 : -1.0;
    const Vec normal = Vec{-in.y, in.x} * side;
    const Vec centre = enter + normal * radius;
    // The arc's length over the step: radius 20 through a right angle is 31.4 pixels, so 63 steps.
    const int steps = std::max(2, static_cast<int>(std::ceil(radius * turn / pathStep)));
    for (int i = 1; i <= steps; ++i) {
        path.push_back(centre + rotated(enter - centre, side * turn * i / steps));
    }
}

// The path without its last `length` pixels.
void shorten(std::vector<Vec>& path, double length) {
    // Whole pieces go first, then the last one is cut: with pieces of 0.5, a length of 1.2 drops
    // two points and moves the end back by 0.2. Two points always stay of a path that had them,
    // however long the cut.
    while (path.size() > 2 && length > 0.0) {
        const double last = norm(path.back() - path[path.size() - 2]);
        if (last > length) {
            const Vec d = unit(path[path.size() - 2] - path.back());
            path.back() = path.back() + d * length;
            return;
        }
        length -= last;
        path.pop_back();
    }
}

}  // namespace

std::string_view drawnKindName(DrawnKind kind) {
    switch (kind) {
        case DrawnKind::square:
            return "square";
        case DrawnKind::rectangle:
            return "rectangle";
        case DrawnKind::diamond:
            return "diamond";
        case DrawnKind::triangle:
            return "triangle";
        case DrawnKind::polygon:
            return "pentagon/hexagon";
        case DrawnKind::ell:
            return "L";
        case DrawnKind::zigzag:
            return "zigzag";
        case DrawnKind::line:
            return "line";
        case DrawnKind::arc:
            return "arc";
        case DrawnKind::tiltedRectangle:
            return "tilted rectangle";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

bool isClosedKind(DrawnKind kind) {
    return kind == DrawnKind::square || kind == DrawnKind::rectangle ||
           kind == DrawnKind::diamond || kind == DrawnKind::triangle ||
           kind == DrawnKind::polygon || kind == DrawnKind::tiltedRectangle;
}

HandDrawnGenerator::HandDrawnGenerator(std::uint32_t seed, HandNoise noise)
    : random_(seed), noise_(noise) {}

double HandDrawnGenerator::uniform(double low, double high) {
    // Written out rather than std::uniform_real_distribution, whose results
    // may differ between standard libraries.
    const double unitValue = static_cast<double>(random_()) / 4294967296.0;
    // The generator gives 32 bits, so unitValue runs from 0 to just below 1. Each call takes
    // exactly one number from the sequence.
    return low + (high - low) * unitValue;
}

double HandDrawnGenerator::sideBow(bool curve) {
    // Drawn only when bowing is on, so that other noise keeps its strokes.
    if (curve || noise_.maxBow <= 0.0) return 0.0;
    // Either sign, so a side bows inwards or outwards alike.
    return uniform(-noise_.maxBow, noise_.maxBow);
}

// Takes a number whatever p is. As the value stays below 1, p = 1 always holds and p = 0 never
// does.
bool HandDrawnGenerator::chance(double p) {
    return uniform(0.0, 1.0) < p;
}

DrawnStroke HandDrawnGenerator::next() {
    // Starts with the square and comes back to it on the eleventh call. drawnKindCount must match
    // the enumerators, or the cast gives a kind that make has no case for.
    const auto kind = static_cast<DrawnKind>(turn_ % drawnKindCount);
    ++turn_;
    return make(kind);
}

DrawnStroke HandDrawnGenerator::make(DrawnKind kind) {
    DrawnStroke stroke;
    stroke.kind = kind;
    stroke.closed = isClosedKind(kind);
    const double size = uniform(noise_.minSize, noise_.maxSize);
    std::vector<Vec> corners;
    // Drawn for every kind; upright and tilted figures replace it below, and the arc uses it as
    // its starting angle.
    double rotation = uniform(0.0, 2.0 * std::numbers::pi);

    switch (kind) {
        case DrawnKind::square:
        case DrawnKind::rectangle: {
            double w = size;
            double h = kind == DrawnKind::square ? size : size * uniform(0.35, 0.75);
            // For a square the swap changes nothing, but the draw is still taken.
            if (chance(0.5)) std::swap(w, h);
            corners = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
            rotation = radians(uniform(-noise_.maxAxisTilt, noise_.maxAxisTilt));
            stroke.axisMeant = true;
            stroke.rightAnglesMeant = true;
            break;
        }
        case DrawnKind::tiltedRectangle: {
            const double w = size;
            const double h = size * uniform(0.35, 1.0);
            corners = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
            // 15 to 75 degrees, or 105 to 165 with the quarter turn: either way the sides start at
            // least 15 degrees off both axes.
            rotation = radians(uniform(15.0, 75.0) + (chance(0.5) ? 90.0 : 0.0));
            stroke.rightAnglesMeant = true;
            break;
        }
        case DrawnKind::diamond: {
            // A square on its corner: the hand makes one diagonal a little
            // shorter than the other.
            const double a = size / 2;
            const double b = size / 2 * uniform(0.9, 1.0);
            // Size 200 gives half diagonals of 100 and 90 to 100. At 90 the corners are about 84
            // and 96 degrees, near enough to count as right angles meant.
            corners = {{0, -b}, {a, 0}, {0, b}, {-a, 0}};
            if (chance(0.5)) {
                for (Vec& c : corners) std::swap(c.x, c.y);
            }
            rotation = radians(uniform(-noise_.maxAxisTilt, noise_.maxAxisTilt));
            stroke.rightAnglesMeant = true;
            break;
        }
        case DrawnKind::triangle: {
            const double radius = size / 1.8;
            double angle = 0.0;
            for (int i = 0; i < 3; ++i) {
                corners.push_back(Vec{std::cos(angle), std::sin(angle)} * radius);
                // Steps of 95 to 145 degrees put the third corner at 190 to 290, leaving 70 to 170
                // to close the round. No gap reaches 180, so the triangle stays acute before the
                // wobble.
                angle += radians(120.0 + uniform(-25.0, 25.0));
            }
            break;
        }
        case DrawnKind::polygon: {
            const int count = chance(0.5) ? 5 : 6;
            for (int i = 0; i < count; ++i) {
                const double angle = 2.0 * std::numbers::pi * i / count + radians(uniform(-8, 8));
                corners.push_back(Vec{std::cos(angle), std::sin(angle)} * (size / 2));
            }
            break;
        }
        case DrawnKind::line:
            corners = {{-size / 2, 0}, {size / 2, 0}};
            break;
        case DrawnKind::ell: {
            const double a = size * uniform(0.5, 1.0);
            const double b = size * uniform(0.5, 1.0);
            const double bend = radians(90.0 + uniform(-20.0, 20.0));
            // The bend is the angle between the two arms, 70 to 110 degrees; at 90 the second arm
            // ends at (b, 0).
            corners = {{0, -a}, {0, 0}, rotated({0, -b}, bend)};
            break;
        }
        case DrawnKind::zigzag: {
            // The draw stays below 3 and is cut to 0, 1 or 2, so there are 3 to 5 flanks.
            const int flanks = 3 + static_cast<int>(uniform(0.0, 3.0));
            const double slant = radians(uniform(50.0, 70.0));
            Vec at{0, 0};
            corners.push_back(at);
            for (int i = 0; i < flanks; ++i) {
                // Small figures would get flanks too short to tell apart: size 60 gives 15 to 21
                // pixels, raised here to 30.
                const double length = std::max(30.0, size * uniform(0.25, 0.35));
                // Up and down in turn, but always onwards in x, so the flanks do not cross.
                const double heading = i % 2 == 0 ? slant : -slant;
                at = at + Vec{std::cos(heading), std::sin(heading)} * length;
                corners.push_back(at);
            }
            break;
        }
        case DrawnKind::arc:
            break;
    }

    if (kind == DrawnKind::arc) {
        // A curve: no corners, sampled densely as its own path.
        const double radius = size / 2;
        const double sweep = radians(uniform(60.0, 180.0));
        for (int i = 0; i <= 64; ++i) {
            const double angle = rotation + sweep * i / 64;
            corners.push_back(Vec{std::cos(angle), std::sin(angle)} * radius);
        }
        // The starting angle already holds the rotation; keeping it would turn the arc twice.
        rotation = 0.0;
    }

    // Where the hand puts the corners: about the figure's middle, turned, off
    // their place, started anywhere and drawn either way round.
    Vec middle;
    // The mean of the corners becomes the origin, so the turn below goes about the figure's middle
    // and `centre` says where that middle lands.
    for (const Vec& c : corners) middle = middle + c * (1.0 / static_cast<double>(corners.size()));
    for (Vec& c : corners) c = c - middle;
    const Vec centre{400.0 + uniform(-100.0, 100.0), 300.0 + uniform(-50.0, 50.0)};
    std::vector<std::pair<double, double>> placed;
    for (const Vec& c : corners) {
        Vec p = rotated(c, rotation);
        if (kind != DrawnKind::arc) {
            // The arc is left out: its 65 points lie so close that moving them one by one would
            // make it ragged. For size 200 the default wobble is up to 5 pixels each way.
            const double wobble = noise_.vertexWobble * size;
            p = p + Vec{uniform(-wobble, wobble), uniform(-wobble, wobble)};
        }
        p = p + centre;
        placed.emplace_back(p.x, p.y);
    }
    if (stroke.closed && noise_.sideTiltChance > 0.0 && chance(noise_.sideTiltChance)) {
        // One side leans: its far corner goes aside, across the side.
        const auto k = static_cast<std::size_t>(uniform(0.0, 1.0) * placed.size()) % placed.size();
        const auto& [ax, ay] = placed[k];
        auto& [bx, by] = placed[(k + 1) % placed.size()];
        const Vec side{bx - ax, by - ay};
        const double lean = radians(uniform(noise_.minSideTilt, noise_.maxSideTilt));
        // Across the side by its length times the tangent: 100 pixels leaning 8 to 18 degrees move
        // the corner by 14 to 32. The next side starts at that corner, so it changes too.
        const Vec push =
            unit(Vec{-side.y, side.x}) * (norm(side) * std::tan(lean)) * (chance(0.5) ? 1.0 : -1.0);
        bx += push.x;
        by += push.y;
    }
    // Only a closed figure can start at any corner; moving the start of an open one would join its
    // two ends by a side.
    if (stroke.closed) {
        std::rotate(placed.begin(),
                    placed.begin() + static_cast<std::ptrdiff_t>(uniform(0.0, 1.0) * placed.size()),
                    placed.end());
    }
    if (chance(0.5)) std::reverse(placed.begin(), placed.end());

    stroke.sides = kind == DrawnKind::arc ? 0
                   : stroke.closed        ? static_cast<int>(placed.size())
                                          : static_cast<int>(placed.size()) - 1;
    stroke.positions = drawPath(placed, stroke.closed);
    if (kind == DrawnKind::arc) stroke.sides = 0;
    return stroke;
}

// Needs two corners or more, as the loop bounds and the first side count on a second one.
std::vector<Point> HandDrawnGenerator::drawPath(
    const std::vector<std::pair<double, double>>& cornerPairs, bool closed) {
    std::vector<Vec> corners;
    for (const auto& [x, y] : cornerPairs) corners.push_back({x, y});
    const std::size_t m = corners.size();
    // Arcs come as many close corners: those are never rounded.
    const bool curve = m > 8;

    std::vector<Vec> path{corners.front()};
    // In a closed figure the last corner is rounded too, with the first as its neighbour. The
    // first corner itself is where the pen starts and gets no rounding.
    const std::size_t inner = closed ? m : m - 1;
    for (std::size_t k = 1; k < inner; ++k) {
        const Vec before = corners[k - 1];
        const Vec corner = corners[k];
        const Vec after = corners[(k + 1) % m];
        const Vec in = unit(corner - before);
        const Vec out = unit(after - corner);
        double radius = curve ? 0.0 : uniform(0.0, noise_.maxCornerRadius);
        // A round corner keeps most of each side straight.
        const double turn = std::acos(std::clamp(in.x * out.x + in.y * out.y, -1.0, 1.0));
        // A corner may use up to 0.3 of the shorter side, so two corners leave at least 0.4 of the
        // side between them. Sides of 40 and 100 at a right angle give room 12 and cut a radius of
        // 20 to 12.
        const double room = 0.3 * std::min(norm(corner - before), norm(after - corner));
        // The first test keeps a nearly straight corner from dividing by a tangent close to 0.
        if (turn > 1e-3 && radius * std::tan(turn / 2.0) > room) {
            radius = room / std::tan(turn / 2.0);
        }
        appendRoundCorner(path, corner, in, out, radius, sideBow(curve));
    }
    if (closed) {
        appendSide(path, corners.front(), sideBow(curve));
        // The end stops short of the start, or runs on along the first side.
        const double miss = uniform(-noise_.maxGap, noise_.maxOvershoot);
        if (miss < 0.0) {
            shorten(path, -miss);
        } else {
            appendLine(path, corners.front() + unit(corners[1] - corners[0]) * miss);
        }
    } else {
        appendSide(path, corners.back(), sideBow(curve));
    }

    // Hooks where the pen lands and where it lifts, in any direction.
    const auto hook = [this]() {
        const double angle = uniform(0.0, 2.0 * std::numbers::pi);
        return Vec{std::cos(angle), std::sin(angle)} * uniform(noise_.minHook, noise_.maxHook);
    };
    if (chance(noise_.hookChance)) {
        std::vector<Vec> start{path.front() + hook()};
        appendLine(start, path.front());
        // Without the path's first point, which appendLine has just pushed as the end of the hook.
        start.insert(start.end(), path.begin() + 1, path.end());
        path = std::move(start);
    }
    if (chance(noise_.hookChance)) appendLine(path, path.back() + hook());

    // Pointer positions at uneven steps along the path, each shaken a little.
    const double jitter = uniform(0.0, noise_.maxJitter);
    std::vector<Point> positions;
    const auto emit = [&](Vec p) {
        const double angle = uniform(0.0, 2.0 * std::numbers::pi);
        const double shake = uniform(0.0, jitter);
        const Vec q = p + Vec{std::cos(angle), std::sin(angle)} * shake;
        const Point point{static_cast<std::int32_t>(std::lround(q.x)),
                          static_cast<std::int32_t>(std::lround(q.y))};
        // The pointer standing still sends no motion.
        if (positions.empty() || !(positions.back() == point)) positions.push_back(point);
    };
    emit(path.front());
    double toNext = uniform(noise_.minSpacing, noise_.maxSpacing);
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Counts down along the dense path and takes the first point at or past the spacing drawn,
        // so a step is longer than drawn by about half a pixel at most.
        toNext -= norm(path[i] - path[i - 1]);
        if (toNext <= 0.0) {
            emit(path[i]);
            toNext = uniform(noise_.minSpacing, noise_.maxSpacing);
        }
    }
    // The end is kept however near the last position lies; emit drops it only when it falls on the
    // same pixel.
    emit(path.back());
    return positions;
}

// Joins neighbours, so n positions give n - 1 segments; with none or one, nothing is appended.
Stroke strokeThrough(const std::vector<Point>& positions) {
    Stroke stroke;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        stroke.appendSegment(positions[i - 1], positions[i]);
    }
    return stroke;
}

}  // namespace orlek
