/*
 * Checks how a stroke collects points and keeps its bounds. Points come in one at a time through
 * append or as a pixel walk through appendSegment, and both widen the same box. A walk leaves out
 * its end, so a path is built by starting each run where the last one ended, and its final
 * position is not recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "stroke/Stroke.h"

namespace orlek {
namespace {

std::vector<Point> pointsOf(const Stroke& stroke) {
    return stroke.points();
}

TEST(Stroke, StartsEmptyWithZeroBounds) {
    Stroke stroke;
    EXPECT_EQ(stroke.count(), 0u);
    EXPECT_EQ(stroke.minX(), 0);
    EXPECT_EQ(stroke.minY(), 0);
    EXPECT_EQ(stroke.maxX(), 0);
    EXPECT_EQ(stroke.maxY(), 0);
    EXPECT_EQ(stroke.pointAt(0), nullptr);
    // A press and release at one position adds nothing.
    stroke.appendSegment({5, 5}, {5, 5});
    EXPECT_EQ(stroke.count(), 0u);
}

TEST(Stroke, BoundsStartAtTheFirstPointAndWiden) {
    Stroke stroke;
    stroke.append({12, 34});
    // The first point replaces the zero bounds: were it only merged into them, minX would be 0
    // here, not 12.
    EXPECT_EQ(stroke.minX(), 12);
    EXPECT_EQ(stroke.maxX(), 12);
    EXPECT_EQ(stroke.minY(), 34);
    EXPECT_EQ(stroke.maxY(), 34);
    stroke.append({-3, 50});
    stroke.append({20, -7});
    stroke.append({20, -7});  // repeats are kept
    EXPECT_EQ(stroke.count(), 4u);
    EXPECT_EQ(stroke.minX(), -3);
    EXPECT_EQ(stroke.maxX(), 20);
    EXPECT_EQ(stroke.minY(), -7);
    EXPECT_EQ(stroke.maxY(), 50);
    ASSERT_NE(stroke.pointAt(3), nullptr);
    EXPECT_EQ(*stroke.pointAt(3), Point(20, -7));
    EXPECT_EQ(stroke.pointAt(4), nullptr);
}

// The longer axis moves one pixel a step and the other is rounded down, not toward zero: to (3,
// -1) the first step is at -1/3 and lands on -1, while to (3, 1) it is at 1/3 and stays at 0.
TEST(Stroke, AppendSegmentAddsTheWalkWithoutItsEnd) {
    const struct {
        Point from, to;
        std::vector<Point> added;
    } cases[] = {
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 0}}},
        {{0, 0}, {3, -1}, {{0, 0}, {1, -1}, {2, -1}}},
        {{0, 0}, {4, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 2}}},
        {{0, 0}, {4, -3}, {{0, 0}, {1, -1}, {2, -2}, {3, -3}}},
        {{5, 5}, {5, 9}, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        {{0, 0}, {2, 2}, {{0, 0}, {1, 1}}},
        {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {0, 2}}},
        {{0, 0}, {-1, 3}, {{0, 0}, {-1, 1}, {-1, 2}}},
        {{10, 0},
         {0, 0},
         {{10, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        Stroke stroke;
        stroke.appendSegment(c.from, c.to);
        EXPECT_EQ(pointsOf(stroke), c.added);
    }
}

TEST(Stroke, ConsecutiveRunsShareTheirJoinPointOnce) {
    Stroke stroke;
    stroke.appendSegment({0, 0}, {2, 0});
    stroke.appendSegment({2, 0}, {2, 2});
    EXPECT_EQ(pointsOf(stroke), (std::vector<Point>{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
    EXPECT_EQ(stroke.maxX(), 2);
    EXPECT_EQ(stroke.maxY(), 1);
}

TEST(Stroke, LongRunsFarFromTheOriginStayExact) {
    // The 16.16 slope overflows 32 bits for a minor extent over 32,767.
    Stroke stroke;
    stroke.appendSegment({-40000, -40000}, {60000, 10000});
    // Stops before the dereferences below, which need points up to index 99999.
    ASSERT_EQ(stroke.count(), 100000u);
    EXPECT_EQ(*stroke.pointAt(0), Point(-40000, -40000));
    EXPECT_EQ(*stroke.pointAt(50000), Point(10000, -15000));
    // After 99999 steps at slope 0.5, y has risen by 49999.5, rounded down to 49999, so it is
    // 9999.
    EXPECT_EQ(*stroke.pointAt(99999), Point(59999, 9999));
    EXPECT_EQ(stroke.minY(), -40000);
    EXPECT_EQ(stroke.maxY(), 9999);
}

}  // namespace
}  // namespace orlek
