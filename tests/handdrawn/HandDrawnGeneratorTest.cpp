// The generator the refined mode is measured on: deterministic per seed,
// and inside the ranges it promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "handdrawn/HandDrawnStrokes.h"

namespace orlek {
namespace {

// Two generators with the same seed must agree stroke by stroke, so all three are advanced in
// step. The kind must match for the other seed too: the seed varies the strokes but not the
// sequence of kinds.
TEST(HandDrawnGenerator, OneSeedGivesTheSameStrokesAnotherOthers) {
    HandDrawnGenerator first(7);
    HandDrawnGenerator again(7);
    HandDrawnGenerator other(8);
    bool differs = false;
    for (int i = 0; i < 3 * drawnKindCount; ++i) {
        const DrawnStroke a = first.next();
        const DrawnStroke b = again.next();
        const DrawnStroke c = other.next();
        EXPECT_EQ(a.positions, b.positions);
        EXPECT_EQ(a.kind, c.kind);
        // One differing stroke is enough; asking for a difference each time would fail if two
        // seeds once happened to agree.
        differs = differs || a.positions != c.positions;
    }
    EXPECT_TRUE(differs);
}

TEST(HandDrawnGenerator, StrokesStayWithinTheirRanges) {
    // The same noise settings go to the generator and into the limits below, so changed defaults
    // move both together.
    const HandNoise noise;
    HandDrawnGenerator generator(3, noise);
    for (int i = 0; i < 20 * drawnKindCount; ++i) {
        const DrawnStroke drawn = generator.next();
        SCOPED_TRACE(std::string(drawnKindName(drawn.kind)) + " " + std::to_string(i));
        EXPECT_EQ(drawn.closed, isClosedKind(drawn.kind));
        if (drawn.closed) {
            EXPECT_GE(drawn.sides, 3);
            EXPECT_LE(drawn.sides, 6);
        }
        EXPECT_EQ(drawn.axisMeant,
                  drawn.kind == DrawnKind::square || drawn.kind == DrawnKind::rectangle);
        ASSERT_GE(drawn.positions.size(), 2u);
        // These start outside the canvas range on opposite sides, so the first position replaces
        // all four.
        int minX = 1 << 30, maxX = -(1 << 30), minY = minX, maxY = maxX;
        for (std::size_t k = 0; k < drawn.positions.size(); ++k) {
            const Point p = drawn.positions[k];
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, 800);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, 600);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            // The first position has no predecessor to measure a step from.
            if (k == 0) continue;
            const Point q = drawn.positions[k - 1];
            // A step along the path plus the shake of both ends and rounding.
            EXPECT_LE(std::hypot(p.x - q.x, p.y - q.y),
                      noise.maxSpacing + 2 * noise.maxJitter + 2.5);
            // Neighbouring positions must differ, so no step has zero length.
            EXPECT_FALSE(p == q);
        }
        // No figure bigger than the largest size (and its hooks and overshoot).
        EXPECT_LE(std::max(maxX - minX, maxY - minY),
                  noise.maxSize * 1.45 + noise.maxOvershoot + 2 * noise.maxHook);
    }
}

}  // namespace
}  // namespace orlek
