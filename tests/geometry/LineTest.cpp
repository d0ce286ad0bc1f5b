/*
 * Pins how a Line and the SegmentWalk beneath it behave: which pixels the walk visits, how far a
 * point lies from them, which endpoint a press grabs, and what edits, labels and drawing do.
 * Distances are Chebyshev distances to the visited pixels, and a point counts as near up to 4. The
 * endpoint queries leave a grabbed number in the line, which takeGrabbedEndpoint() returns and
 * resets to 0, so the order of those calls matters. Drawing is checked as the text of the calls a
 * RecordingPainter receives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/Line.h"
#include "geometry/SegmentWalk.h"
#include "graphics/RecordingPainter.h"

namespace orlek {
namespace {

// Keeps the pixels in the order visited, so a comparison checks direction and repeats as well as
// the set.
std::vector<Point> walkPixels(Point from, Point to) {
    std::vector<Point> pixels;
    SegmentWalk(from, to).forEach([&](Point p) { pixels.push_back(p); });
    return pixels;
}

TEST(LineStyle, WidthZeroBecomesOneAndColourIsCopied) {
    Line line({0, 0}, {10, 0});
    EXPECT_EQ(line.width(), 1);
    EXPECT_EQ(line.color(), colors::black);
    line.setWidth(0);
    EXPECT_EQ(line.width(), 1);
    line.setWidth(7);
    EXPECT_EQ(line.width(), 7);
    LineColor pen{1, 2, 3};
    line.setColor(pen);
    // Changing the pen after setColor() shows that the line keeps its own copy.
    pen.set(9, 9, 9);
    EXPECT_EQ(line.color(), LineColor(1, 2, 3));
}

struct WalkCase {
    Point from, to;
    std::vector<Point> pixels;
};

// The walk takes as many steps as the larger axis difference and leaves out the end pixel. The
// other axis rounds down, also below zero: from (0,0) to (10,-3), step 1 is at -0.3 and gives -1,
// and step 4 at -1.2 gives -2. Equal ends visit nothing.
TEST(SegmentWalk, VisitsTheRecordedPixels) {
    const WalkCase cases[] = {
        {{0, 0},
         {3, 10},
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}}},
        {{0, 0},
         {10, -3},
         {{0, 0}, {1, -1}, {2, -1}, {3, -1}, {4, -2}, {5, -2}, {6, -2}, {7, -3}, {8, -3}, {9, -3}}},
        {{10, 0}, {7, 0}, {{10, 0}, {9, 0}, {8, 0}}},
        {{4, 4}, {4, 4}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        EXPECT_EQ(walkPixels(c.from, c.to), c.pixels);
    }
}

struct DistanceCase {
    Point p1, p2, q;
    std::uint32_t distance;
    bool near;
};

// Skipping endpoint 2 makes the result depend on direction: from (0,0) to (10,0) the last pixel
// visited is (9,0), so (15,0) is 6 away, not 5. Endpoint 1 counts even when the walk is empty, so
// (7,9) is max(3,5) = 5 from the single point (4,4).
TEST(LineDistance, WalksFromEndpointOneAndSkipsEndpointTwo) {
    const DistanceCase cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, 3, true},
        {{0, 0}, {10, 0}, {10, 0}, 1, true},  // the end pixel is not visited
        {{0, 0}, {10, 0}, {0, 0}, 0, true},
        {{0, 0}, {10, 0}, {10, 4}, 4, true},
        {{0, 0}, {10, 0}, {5, 5}, 5, false},
        {{10, 0}, {0, 0}, {0, 0}, 1, true},
        {{10, 0}, {0, 0}, {10, 0}, 0, true},
        {{4, 4}, {4, 4}, {7, 9}, 5, false},
        {{0, 0}, {10, 0}, {-4, -4}, 4, true},
        {{0, 0}, {10, 0}, {15, 0}, 6, false},
        // A long line measured near its middle, far from endpoint 1.
        {{0, 0}, {100000, 0}, {50000, 3}, 3, true},
        {{0, 0}, {3, 10}, {5, 9}, 3, true},
        // Far-dragged lines: 16.16 arithmetic needs 64 bits here.
        {{0, 0}, {100000, 50000}, {50000, 25000}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y
                                        << " q " << c.q.x << "," << c.q.y);
        Line line(c.p1, c.p2);
        EXPECT_EQ(line.distanceTo(c.q), c.distance);
        EXPECT_EQ(line.isNear(c.q), c.near);
    }
}

TEST(LineDistance, WindowedSearchAgreesWithTheFullWalk) {
    // The hit test searches only the part of the walk that can be close;
    // compare it with a plain walk over many lines and points.
    const Point ends[] = {{0, 0}, {37, 11}, {-20, 45}, {13, -60}, {5, 5}, {-31, -7}, {0, 50}};
    for (Point a : ends) {
        for (Point b : ends) {
            Line line(a, b);
            for (int x = -70; x <= 70; x += 3) {
                for (int y = -70; y <= 70; y += 3) {
                    const Point q{x, y};
                    // Starts from endpoint 1 because a walk between equal ends, which the nested
                    // loops also produce, visits nothing and would leave no distance.
                    std::uint32_t best = chebyshevDistance(a, q);
                    SegmentWalk(a, b).forEach(
                        [&](Point p) { best = std::min(best, chebyshevDistance(p, q)); });
                    // ASSERT ends the test at the first mismatch; the loops compare over 100,000
                    // pairs of line and point.
                    ASSERT_EQ(line.distanceTo(q), best);
                    ASSERT_EQ(line.isNear(q), best <= 4);
                }
            }
        }
    }
}

TEST(LineEndpoints, GrabPicksTheNearerEndpointAndTiesGoToOne) {
    Line line({0, 0}, {20, 0});
    // (10,0) is 10 from both ends; endpoint 1 is recorded although 10 lies beyond the reach of a
    // grab.
    EXPECT_EQ(line.endpointDistance({10, 0}), 10u);
    EXPECT_EQ(line.takeGrabbedEndpoint(), 1);

    Line shortLine({0, 0}, {10, 0});
    // Both ends are 5 away, one more than the reach of 4, so nothing is left to take.
    EXPECT_FALSE(shortLine.isNearEndpoint({5, 5}));
    EXPECT_EQ(shortLine.takeGrabbedEndpoint(), 0);

    Line longLine({0, 0}, {13, 0});
    // Endpoint 2 is 4 away and endpoint 1 is 9. The first take returns 2 and clears it, so the
    // second returns 0.
    EXPECT_TRUE(longLine.isNearEndpoint({9, 0}));
    EXPECT_EQ(longLine.takeGrabbedEndpoint(), 2);
    EXPECT_EQ(longLine.takeGrabbedEndpoint(), 0);
}

struct GrabCase {
    Point p1, p2, q;
    int grabbed;
};

TEST(LineEndpoints, EndpointGrabbedAtAnswersAsARecordedGrabWouldAndRecordsNothing) {
    const GrabCase cases[] = {
        {{0, 0}, {20, 0}, {10, 0}, 0},  // 10 from both
        {{0, 0}, {8, 0}, {4, 0}, 1},    // 4 from both: the tie goes to 1
        {{0, 0}, {13, 0}, {9, 0}, 2},  {{0, 0}, {13, 0}, {4, -4}, 1},
        {{0, 0}, {13, 0}, {-5, 0}, 0}, {{0, 0}, {13, 0}, {17, 4}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q.x << "," << c.q.y);
        Line line(c.p1, c.p2);
        // The order matters: the first take must still give 0 after endpointGrabbedAt(), and only
        // the recording isNearEndpoint() call gives the second one something to return.
        EXPECT_EQ(line.endpointGrabbedAt(c.q), c.grabbed);
        EXPECT_EQ(line.takeGrabbedEndpoint(), 0);
        EXPECT_EQ(line.isNearEndpoint(c.q), c.grabbed != 0);
        EXPECT_EQ(line.takeGrabbedEndpoint(), c.grabbed);
    }
}

TEST(LineEdits, MoveSetTranslateAndBadEndpointNumbers) {
    Line line({0, 0}, {10, 0});
    line.translate({5, 5});
    EXPECT_EQ(line.p1(), Point(5, 5));
    EXPECT_EQ(line.p2(), Point(15, 5));
    // moveEndpoint() adds an offset, (15,5) + (1,-1) = (16,4), while setEndpoint() below replaces
    // the position.
    line.moveEndpoint(2, {1, -1});
    EXPECT_EQ(line.p2(), Point(16, 4));
    line.setEndpoint(1, {0, 0});
    EXPECT_EQ(line.p1(), Point(0, 0));
    // Numbers other than 1 and 2 leave both ends alone here, and the pointer lookups below answer
    // null for them.
    line.moveEndpoint(3, {100, 100});
    line.setEndpoint(0, {100, 100});
    EXPECT_EQ(line.p1(), Point(0, 0));
    EXPECT_EQ(line.p2(), Point(16, 4));
    EXPECT_EQ(line.endpoint(0), nullptr);
    EXPECT_EQ(line.endpoint(1), &line.p1());
    EXPECT_EQ(line.otherEndpoint(1), &line.p2());
    EXPECT_EQ(line.otherEndpoint(2), &line.p1());
    EXPECT_EQ(line.otherEndpoint(7), nullptr);
    // endpoint() is live: moving through it moves the line.
    line.endpoint(2)->add({4, 0});
    EXPECT_EQ(line.p2(), Point(20, 4));
}

TEST(LineMeasures, AngleLengthMidpoint) {
    Line line({-3, -3}, {0, 0});
    // The sum -3 halves to -1, as integer division drops the fraction toward zero.
    EXPECT_EQ(line.midpoint(), Point(-1, -1));
    EXPECT_NEAR(line.angle(), 45.000038, 1e-6);
    EXPECT_DOUBLE_EQ(Line({0, 0}, {3, 4}).length(), 5.0);
}

TEST(LineLabel, KeepsUpTo299BytesAndCutsAtACharacterBoundary) {
    Line line({0, 0}, {10, 0});
    EXPECT_EQ(line.label(), "");
    const std::string exact(299, 'a');
    line.setLabel(exact);
    EXPECT_EQ(line.label(), exact);
    line.setLabel(std::string(500, 'b'));
    EXPECT_EQ(line.label(), std::string(299, 'b'));
    // 298 ASCII bytes and then a two-byte character: byte 299 would split it.
    const std::string accented = std::string(298, 'c') + "\xC5\xA1" + "tail";
    line.setLabel(accented);
    EXPECT_EQ(line.label(), std::string(298, 'c'));
    // A three-byte character ending exactly at byte 299 stays.
    const std::string euroFits = std::string(296, 'd') + "\xE2\x82\xAC";
    line.setLabel(euroFits + "x");
    EXPECT_EQ(line.label(), euroFits);
    // One byte further it would straddle the limit and goes whole.
    line.setLabel(std::string(297, 'd') + "\xE2\x82\xAC");
    EXPECT_EQ(line.label(), std::string(297, 'd'));
}

TEST(LineDraw, PaintsSegmentLabelAndGrabSquares) {
    Line line({0, 0}, {100, 50});
    line.setColor({255, 0, 255});
    line.setWidth(3);
    line.setLabel("abc");
    RecordingPainter painter;
    line.draw(painter);
    // The text starts half its width left of the midpoint (50,25), at 7 pixels a letter: 3 * 7 / 2
    // = 10, hence x 40.
    EXPECT_EQ(painter.calls(), (std::vector<std::string>{"fg 255,0,255", "width 3",
                                                         "line 0,0 100,50", "text 40,25 abc"}));

    line.setLabel("");
    line.setSelected(true);
    // Without this the calls of the first draw would stay in front of the new ones.
    painter.clear();
    line.draw(painter);
    // A grab square starts 3 pixels before its endpoint on both axes, so (100,50) gives 97,47. The
    // squares come after the segment, in their own grey and at width 1.
    EXPECT_EQ(painter.calls(), (std::vector<std::string>{
                                   "fg 255,0,255", "width 3", "line 0,0 100,50", "fg 127,127,127",
                                   "width 1", "rect -3,-3 6x6", "rect 97,47 6x6"}));
}

TEST(LineDraw, LabelPositionTruncatesTowardZero) {
    Line line({-5, -5}, {0, 0});
    line.setLabel("ab");
    RecordingPainter painter;
    line.draw(painter);
    // (-5 + 0) / 2 = -2 and (2 * 7) / 2 = 7.
    EXPECT_EQ(painter.calls().back(), "text -9,-2 ab");
}

}  // namespace
}  // namespace orlek
