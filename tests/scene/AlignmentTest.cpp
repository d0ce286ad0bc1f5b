// Length and parallel alignment of the newer line to the older one.
#include <cmath>
#include <limits>

#include "tests/harness/SceneFixture.h"

namespace orlek::test {
namespace {

// The results follow floor(x + 0.5): -2.5 gives floor(-2) = -2, and -0.7 gives floor(-0.2) = -1.
// Values beyond the 32-bit range go to its nearer end and NaN gives 0, since C++ leaves a direct
// conversion of such doubles to an integer undefined. 2147483646.5 rounds up to INT32_MAX exactly.
TEST(RoundHalfUp, SendsHalvesUpAndStaysInRange) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.5, 3},
        {-2.5, -2},
        {3.0, 3},
        {2.4999, 2},
        {-0.2, 0},
        {-0.7, -1},
        {1e300, INT32_MAX},
        {-1e300, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {2147483646.5, INT32_MAX},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(roundHalfUp(x), expected) << x;
}

// One adjustment: a1 and a2 are the older line, which serves as the model, b1 and b2 the newer
// line before the call, and new1 and new2 its expected endpoints afterwards.
struct AdjustCase {
    const char* what;
    Point a1, a2, b1, b2;
    AdjustMode mode;
    Point new1, new2;
};

// The newer line is stretched or shrunk along its own direction. Growing from 90 to 100 moves both
// ends by 5 about the midpoint, or one end by 10 when the other is kept. A newer line of zero
// length has no direction and stays as it is, as does a line given an unknown mode. Growing from
// 130 to 131 about the midpoint puts the ends at 167.5 and 36.5, which round up to 168 and 37, so
// the length comes out as 131.
TEST_F(SceneTest, EqualizeLengthGivesTheNewerLineTheOlderLength) {
    const AdjustCase cases[] = {
        {"about the midpoint",
         {0, 0},
         {100, 0},
         {0, 0},
         {90, 0},
         AdjustMode::aroundMidpoint,
         {-5, 0},
         {95, 0}},
        {"endpoint 1 stays",
         {0, 0},
         {100, 0},
         {0, 0},
         {90, 0},
         AdjustMode::keepEndpoint1,
         {0, 0},
         {100, 0}},
        {"endpoint 2 stays",
         {0, 0},
         {100, 0},
         {0, 0},
         {90, 0},
         AdjustMode::keepEndpoint2,
         {-10, 0},
         {90, 0}},
        {"direction kept, slanted",
         {0, 0},
         {0, 50},
         {10, 10},
         {40, 50},
         AdjustMode::keepEndpoint1,
         {10, 10},
         {40, 50}},
        {"shrinking, drawn right to left",
         {0, 0},
         {50, 0},
         {100, 20},
         {0, 20},
         AdjustMode::aroundMidpoint,
         {75, 20},
         {25, 20}},
        {"an unknown mode",
         {0, 0},
         {100, 0},
         {0, 0},
         {90, 0},
         static_cast<AdjustMode>(3),
         {0, 0},
         {90, 0}},
        {"no direction to keep",
         {0, 0},
         {100, 0},
         {50, 50},
         {50, 50},
         AdjustMode::aroundMidpoint,
         {50, 50},
         {50, 50}},
        {"no direction, endpoint 1 stays",
         {0, 0},
         {100, 0},
         {50, 50},
         {50, 50},
         AdjustMode::keepEndpoint1,
         {50, 50},
         {50, 50}},
        {"no direction, endpoint 2 stays",
         {0, 0},
         {100, 0},
         {50, 50},
         {50, 50},
         AdjustMode::keepEndpoint2,
         {50, 50},
         {50, 50}},
        {"130 to 131 pixels about the midpoint",
         {544, 7},
         {544, 138},
         {557, 167},
         {557, 37},
         AdjustMode::aroundMidpoint,
         {557, 168},
         {557, 37}},
        {"130 to 131 pixels, endpoint 1 stays",
         {544, 7},
         {544, 138},
         {557, 167},
         {557, 37},
         AdjustMode::keepEndpoint1,
         {557, 167},
         {557, 36}},
        {"130 to 131 pixels, endpoint 2 stays",
         {544, 7},
         {544, 138},
         {557, 167},
         {557, 37},
         AdjustMode::keepEndpoint2,
         {557, 168},
         {557, 37}},
        {"185 to 203 pixels about the midpoint: a half rounds up",
         {0, 0},
         {0, 203},
         {19, 232},
         {19, 417},
         AdjustMode::aroundMidpoint,
         {19, 223},
         {19, 426}},
        {"185 to 203 pixels, endpoint 1 stays",
         {0, 0},
         {0, 203},
         {19, 232},
         {19, 417},
         AdjustMode::keepEndpoint1,
         {19, 232},
         {19, 435}},
        {"185 to 203 pixels, endpoint 2 stays",
         {0, 0},
         {0, 203},
         {19, 232},
         {19, 417},
         AdjustMode::keepEndpoint2,
         {19, 214},
         {19, 417}},
        {"far out: clamped",
         {INT32_MIN, 0},
         {INT32_MAX, 0},
         {INT32_MAX - 1, 7},
         {INT32_MAX, 7},
         AdjustMode::keepEndpoint1,
         {INT32_MAX - 1, 7},
         {INT32_MAX, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Line older(c.a1, c.a2);
        Line newer(c.b1, c.b2);
        equalizeLength(older, newer, c.mode);
        EXPECT_EQ(newer.p1(), c.new1);
        EXPECT_EQ(newer.p2(), c.new2);
        EXPECT_EQ(older.p1(), c.a1);
        EXPECT_EQ(older.p2(), c.a2);
        // Equal length means the same length, to the pixel, when the older
        // line's length is whole.
        const double olderLength = older.length();
        // Leaves out the cases that cannot match: a newer line without direction, the unknown
        // mode, and the far-out pair, where clamping leaves a newer line one pixel long beside an
        // older one of 4294967295.
        if (olderLength == std::round(olderLength) && c.b1 != c.b2 && c.mode != AdjustMode(3) &&
            olderLength < 1e6) {
            // The doubles can be compared exactly because these lengths are whole numbers, even
            // for the slanted line, whose sides of 30 and 40 give 50.
            EXPECT_EQ(newer.length(), olderLength);
        }
    }
    // Changing a length prints nothing, whatever the mode.
    EXPECT_TRUE(traced().empty());
}

// The newer line takes both direction and length from the older one. With one endpoint kept, the
// copy can lie on either side of it, and the one whose midpoint is nearer to the newer line's
// midpoint is taken. From (200,50) to (290,60) that midpoint is (245,55), nearer to (250,50) than
// to (150,50), so endpoint 2 lands on (300,50). Since the direction comes from the older line,
// even a newer line that is a single point gets a result, as in the tie case.
TEST_F(SceneTest, AlignParallelMakesTheNewerLineATranslatedCopyOfTheOlder) {
    const AdjustCase cases[] = {
        {"about the midpoint",
         {0, 0},
         {100, 0},
         {10, 50},
         {112, 48},
         AdjustMode::aroundMidpoint,
         {11, 49},
         {111, 49}},
        {"drawn the other way: keeps its orientation",
         {0, 0},
         {100, 0},
         {112, 48},
         {10, 50},
         AdjustMode::aroundMidpoint,
         {111, 49},
         {11, 49}},
        {"endpoint 1 stays",
         {0, 0},
         {100, 0},
         {200, 50},
         {290, 60},
         AdjustMode::keepEndpoint1,
         {200, 50},
         {300, 50}},
        {"endpoint 1 stays, the copy turned round",
         {0, 0},
         {100, 0},
         {200, 50},
         {110, 60},
         AdjustMode::keepEndpoint1,
         {200, 50},
         {100, 50}},
        {"endpoint 2 stays",
         {0, 0},
         {100, 0},
         {190, 60},
         {300, 50},
         AdjustMode::keepEndpoint2,
         {200, 50},
         {300, 50}},
        // Both copies equally far from B's midpoint: the one with A's endpoint 2 on B1.
        {"a tie",
         {0, 0},
         {100, 0},
         {200, 50},
         {200, 50},
         AdjustMode::keepEndpoint1,
         {200, 50},
         {100, 50}},
        {"an unknown mode",
         {0, 0},
         {100, 0},
         {10, 50},
         {112, 48},
         static_cast<AdjustMode>(-1),
         {10, 50},
         {112, 48}},
        {"far out: clamped",
         {INT32_MIN, 0},
         {INT32_MAX, 0},
         {INT32_MAX, 5},
         {INT32_MAX, 9},
         AdjustMode::keepEndpoint1,
         {INT32_MAX, 5},
         {INT32_MIN, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the line printed by a midpoint case must not be left for
        // the next one.
        trace.clear();
        const Line older(c.a1, c.a2);
        Line newer(c.b1, c.b2);
        // In the far-out case the older line spans 4294967295, too much for a signed 32-bit
        // integer, so the offset needs a wider type: 2147483647 - 4294967295 = -2147483648, which
        // is INT32_MIN.
        alignParallel(older, newer, c.mode);
        EXPECT_EQ(newer.p1(), c.new1);
        EXPECT_EQ(newer.p2(), c.new2);
        EXPECT_EQ(older.p1(), c.a1);
        EXPECT_EQ(older.p2(), c.a2);
        // The midpoint mode alone announces itself; the endpoint modes and the unknown mode print
        // nothing.
        const Lines expected =
            c.mode == AdjustMode::aroundMidpoint ? Lines{"delam poravnavo na nacin 0"} : Lines{};
        EXPECT_EQ(traced(), expected);
    }
}

}  // namespace
}  // namespace orlek::test
