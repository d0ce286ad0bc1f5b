/*
 * Fixes the results of the free measuring functions on points and of Point's own operations. Small
 * cases can be worked by hand; the ones built from INT32_MIN and INT32_MAX guard against
 * intermediate results that do not fit in 32 signed bits.
 */
#include <gtest/gtest.h>

#include "geometry/Measures.h"

namespace orlek {
namespace {

TEST(ChebyshevDistance, IsTheLargerAxisDifference) {
    EXPECT_EQ(chebyshevDistance({5, 5}, {5, 5}), 0u);
    EXPECT_EQ(chebyshevDistance({0, 0}, {-4, 7}), 7u);
    EXPECT_EQ(chebyshevDistance({-4, 7}, {0, 0}), 7u);
    EXPECT_EQ(chebyshevDistance({0, 0}, {3, 3}), 3u);
    // Far apart: the difference itself needs more than 31 bits.
    EXPECT_EQ(chebyshevDistance({INT32_MIN, 0}, {INT32_MAX, 0}), 4294967295u);
}

struct AngleCase {
    Point p1, p2;
    double expected;
    double tolerance;
};

// Swapping the ends keeps the slope and so the angle. Equal x values give 90 in both directions,
// and also for a segment of no length, where the slope would be 0 / 0.
TEST(SegmentAngle, FollowsTheRecordedFactorAndTheVerticalRule) {
    const AngleCase cases[] = {
        {{5, 0}, {5, 100}, 90.0, 0.0},
        {{5, 100}, {5, 0}, 90.0, 0.0},
        {{7, 7}, {7, 7}, 90.0, 0.0},
        {{0, 0}, {100, 1}, 0.572939, 1e-6},
        {{0, 0}, {10, 10}, 45.000038, 1e-6},
        {{10, 10}, {0, 0}, 45.000038, 1e-6},
        {{0, 10}, {10, 0}, -45.000038, 1e-6},
        {{0, 0}, {10, 0}, 0.0, 0.0},
        // Beyond about 753,696 : 1 the factor pushes past 90 and folds to -180.
        {{0, 0}, {1, 1000000}, -180.0, 0.0},
        {{0, 0}, {1, -1000000}, 180.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y);
        EXPECT_NEAR(segmentAngle(c.p1, c.p2), c.expected, c.tolerance);
    }
    // 180 / 3.14159, not 180 / pi: a slope of 1 is not exactly 45 degrees.
    EXPECT_NEAR(segmentAngle({0, 0}, {1, 1}), 45.000038009906, 1e-9);
}

TEST(SegmentLength, IsEuclideanAndSafeForHugeSegments) {
    EXPECT_EQ(segmentLength({0, 0}, {3, 4}), 5.0);
    EXPECT_EQ(segmentLength({9, 9}, {9, 9}), 0.0);
    // 32-bit sums of squares would overflow here.
    EXPECT_DOUBLE_EQ(segmentLength({0, 0}, {60000, 80000}), 100000.0);
    EXPECT_DOUBLE_EQ(segmentLength({INT32_MIN, 0}, {INT32_MAX, 0}), 4294967295.0);
}

TEST(SegmentMidpoint, TruncatesTowardZero) {
    EXPECT_EQ(segmentMidpoint({1, 1}, {2, 2}), Point(1, 1));
    EXPECT_EQ(segmentMidpoint({-3, -3}, {0, 0}), Point(-1, -1));
    // The sum of the two x values, 2 * INT32_MAX, does not fit in 32 bits, yet the midpoint must
    // come out as the point itself.
    EXPECT_EQ(segmentMidpoint({INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MIN}),
              Point(INT32_MAX, INT32_MIN));
}

TEST(PointOperations, SetAssignAddSaturate) {
    Point p;
    EXPECT_EQ(p, Point(0, 0));
    p.set(3, -4);
    EXPECT_EQ(p, Point(3, -4));
    p.add({10, 10});
    EXPECT_EQ(p, Point(13, 6));
    Point q;
    q.assign(p);
    EXPECT_EQ(q, p);
    Point far(INT32_MAX - 1, INT32_MIN + 1);
    // Both axes would pass the range by 4, and they stop at its ends instead of wrapping.
    far.add({5, -5});
    EXPECT_EQ(far, Point(INT32_MAX, INT32_MIN));
    EXPECT_EQ(Point(5, 5) - Point(7, 2), Point(-2, 3));
}

}  // namespace
}  // namespace orlek
