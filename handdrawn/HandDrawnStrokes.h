#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "graphics/Point.h"
#include "stroke/Stroke.h"

namespace orlek {

// What a generated stroke was meant to be.
enum class DrawnKind : std::uint8_t {
    square,           // closed, four sides meant horizontal and vertical
    rectangle,        // closed, four sides meant horizontal and vertical
    diamond,          // closed, four sides, a square standing on a corner, four right angles
    triangle,         // closed, three sides, any rotation
    polygon,          // closed, five or six sides, any rotation
    ell,              // open, two sides
    zigzag,           // open, three to five sides
    line,             // open, one side
    arc,              // open, a curve the segmenter cuts into a few lines
    tiltedRectangle,  // closed, four right angles, turned well off the axes
};
inline constexpr int drawnKindCount = 10;

std::string_view drawnKindName(DrawnKind kind);
bool isClosedKind(DrawnKind kind);

// One stroke as a hand draws it with a mouse or pen: the pointer positions
// of one left-button gesture (press at the first, motions through the rest,
// release at the last), and what the drawer meant.
struct DrawnStroke {
    DrawnKind kind = DrawnKind::line;
    std::vector<Point> positions;
    // Lines meant: the sides of a figure or of an open polyline; 0 for an arc,
    // which has no meant count.
    int sides = 0;
    bool closed = false;
    // Every side meant horizontal or vertical.
    bool axisMeant = false;
    // Every corner meant a right angle.
    bool rightAnglesMeant = false;
};

// The noise of a hand, in pixels unless said otherwise. The defaults span
// what pens and mice give on figures 60 to 300 pixels across.
struct HandNoise {
    double minSize = 60.0;
    double maxSize = 300.0;
    double maxCornerRadius = 20.0;  // round corners, radius 0 up to this
    double maxJitter = 2.0;         // sideways shake of each position, up to this
    double minSpacing = 1.0;        // distance between pointer positions ...
    double maxSpacing = 12.0;       // ... drawn afresh for every step
    double maxGap = 10.0;           // the end stops up to this short of the start ...
    double maxOvershoot = 25.0;     // ... or runs up to this past it
    double minHook = 3.0;           // a hook where the pen lands or lifts ...
    double maxHook = 10.0;          // ... this long,
    double hookChance = 0.5;        // at each end with this chance
    double maxAxisTilt = 4.0;       // degrees: a figure meant upright leans this far
    double vertexWobble = 0.025;    // corners off their place, in figure sizes
    // One side of a figure, with this chance, leans between these (degrees)
    // off where it was meant, its far corner pushed aside; the sides of a
    // figure bow sideways by up to this share of their length.
    double sideTiltChance = 0.0;
    double minSideTilt = 0.0;
    double maxSideTilt = 0.0;
    double maxBow = 0.0;

    // The noise of real pens on paper-like tablets, as measured on pen-drawn
    // figures: the figure leans a little, one side in three leans 8 to 18
    // degrees (the worst side of a figure left askew), sides bow by up to
    // 4% of their length, and the corners round and wander more.
    static HandNoise realPen() {
        HandNoise noise;
        noise.maxAxisTilt = 6.0;
        noise.maxCornerRadius = 20.0;
        noise.vertexWobble = 0.03;
        noise.sideTiltChance = 0.35;
        noise.minSideTilt = 8.0;
        noise.maxSideTilt = 18.0;
        noise.maxBow = 0.04;
        return noise;
    }
};

// Seeded and deterministic: one seed always gives the same strokes.
class HandDrawnGenerator {
  public:
    explicit HandDrawnGenerator(std::uint32_t seed, HandNoise noise = {});

    // A stroke of the given kind, placed inside a 800 x 600 canvas.
    DrawnStroke make(DrawnKind kind);
    // A stroke of a kind taken in turn, so every kind comes equally often.
    DrawnStroke next();

  private:
    // The ideal path of a figure through `corners`, with round corners, the
    // closing gap or overshoot and hooks, then sampled with uneven spacing
    // and jitter.
    std::vector<Point> drawPath(const std::vector<std::pair<double, double>>& corners, bool closed);
    double uniform(double low, double high);
    // How far the next side bows, as a share of its length.
    double sideBow(bool curve);
    bool chance(double p);

    std::mt19937 random_;
    HandNoise noise_;
    int turn_ = 0;
};

// The stroke the window records for these pointer positions: the pixels of
// each run from one position to the next.
Stroke strokeThrough(const std::vector<Point>& positions);

}  // namespace orlek
