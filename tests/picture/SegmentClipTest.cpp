#include <gtest/gtest.h>

#include "graphics/SegmentClip.h"

namespace orlek {
namespace {

TEST(SegmentClip, CutsASegmentToTheBoxOrSaysNothingIsLeft) {
    const ClipBox box{0.0, 0.0, 10.0, 10.0};
    struct Case {
        double x1, y1, x2, y2;
        bool left;
        double cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {2, 2, 8, 8, true, 2, 2, 8, 8},          // inside: as it is
        {-5, 5, 15, 5, true, 0, 5, 10, 5},       // across, level
        {5, 15, 5, -5, true, 5, 10, 5, 0},       // across, upright, reversed
        {-10, -10, 20, 20, true, 0, 0, 10, 10},  // through two corners
        {10, -5, 10, 15, true, 10, 0, 10, 10},   // along an edge, edges included
        {-5, 0, 0, -5, false, 0, 0, 0, 0},       // passes the corner outside
        {11, 0, 11, 10, false, 0, 0, 0, 0},      // beside an edge
        {20, 20, 20, 20, false, 0, 0, 0, 0},     // a point outside
        {3, 4, 3, 4, true, 3, 4, 3, 4},          // a point inside
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        ASSERT_EQ(clipSegment(x1, y1, x2, y2, box), c.left);
        if (!c.left) continue;
        EXPECT_DOUBLE_EQ(x1, c.cx1);
        EXPECT_DOUBLE_EQ(y1, c.cy1);
        EXPECT_DOUBLE_EQ(x2, c.cx2);
        EXPECT_DOUBLE_EQ(y2, c.cy2);
    }
}

}  // namespace
}  // namespace orlek
