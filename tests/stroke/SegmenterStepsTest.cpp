// The segmenter's steps called one at a time.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>

#include "stroke/StrokePieces.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"
#include "tests/harness/SegmenterSupport.h"

namespace orlek {
namespace {

using test::drawnStroke;
using test::LineEnds;
using test::strokeOf;

std::vector<Point> asVector(const CornerList& corners) {
    return {corners.begin(), corners.end()};
}

class SegmenterSteps : public ::testing::Test {
  protected:
    void load(const Stroke& stroke) {
        stroke_ = stroke;
        pieces_ = StrokePieces(stroke_);
    }

    RecognizerParameters parameters_;
    StrokePieces pieces_;
    Stroke stroke_;
    TraceCapture capture_;
};

TEST_F(SegmenterSteps, FitPrintsTheEquationInDefaultNotation) {
    struct Case {
        const char* name;
        Stroke stroke;
        const char* equation;
        bool straight;
    };
    const Case cases[] = {
        {"row", drawnStroke({{0, 5}, {10, 5}}), "y=0*x+0", true},
        {"diagonal", drawnStroke({{0, 0}, {10, 10}}), "y=1*x+0", true},
        // Relative to the box centre (3, 1): (-3,-1) (-1,-1) (1,1) (3,-1).
        {"negative intercept", strokeOf({{0, 0}, {2, 0}, {4, 2}, {6, 0}}), "y=0.1*x+-0.5", true},
        {"bend", drawnStroke({{100, 100}, {300, 100}, {500, 135}}), "y=0.0852475*x+-8.59012",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture_.clear();
        const auto line = fitStraightLine(c.stroke, parameters_.straightTolerance);
        EXPECT_EQ(line != nullptr, c.straight);
        EXPECT_EQ(capture_.lines(), std::vector<std::string>{c.equation});
    }
}

TEST_F(SegmenterSteps, FitTruncatesEndpointsTowardZero) {
    // Pixels (0,0)..(9,0): centre 4, half diagonal 4.5, so 8.5 and -0.5.
    const auto line = fitStraightLine(drawnStroke({{0, 0}, {10, 0}}), 4.0f);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->p1(), (Point{8, 0}));
    EXPECT_EQ(line->p2(), (Point{0, 0}));
}

TEST_F(SegmenterSteps, ExtremePointsThinRunsToTheirEnds) {
    struct Case {
        const char* name;
        Stroke stroke;
        std::vector<Point> corners;
    };
    const Case cases[] = {
        {"L",
         drawnStroke({{100, 100}, {100, 200}, {200, 200}}),
         {{100, 100}, {100, 200}, {199, 200}}},
        // The apex is on the smallest y; the pixels next to the ends are on
        // the smallest and the largest x.
        {"inverted V",
         drawnStroke({{100, 300}, {200, 100}, {300, 300}}),
         {{100, 300}, {100, 299}, {200, 100}, {299, 298}, {299, 299}}},
        // Runs of equal y are thinned before runs of equal x.
        {"square",
         drawnStroke({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}}),
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.stroke);
        EXPECT_EQ(asVector(pieces_.extremePoints()), c.corners);
    }
}

TEST_F(SegmenterSteps, FindPointNodeTakesTheEarliestOccurrenceAtOrAfterStart) {
    load(strokeOf({{1, 1}, {2, 2}, {1, 1}, {3, 3}, {1, 1}}));
    EXPECT_EQ(pieces_.findPointNode(0, {1, 1}), 0u);
    EXPECT_EQ(pieces_.findPointNode(1, {1, 1}), 2u);
    EXPECT_EQ(pieces_.findPointNode(2, {1, 1}), 2u);
    EXPECT_EQ(pieces_.findPointNode(3, {1, 1}), 4u);
    EXPECT_EQ(pieces_.findPointNode(0, {3, 3}), 3u);
    EXPECT_EQ(pieces_.findPointNode(4, {3, 3}), 5u);  // absent: the end
}

TEST_F(SegmenterSteps, SplitTestCutsAtTheEarliestFarthestPoint) {
    // Chord (0,0)-(8,0); the points 3 and 5 are both 4 away, 3 comes first.
    load(strokeOf({{0, 0}, {2, 1}, {3, 4}, {4, 0}, {5, 4}, {6, 1}, {8, 0}}));
    CornerList corners = {{0, 0}, {8, 0}};
    auto end = std::next(corners.begin());
    EXPECT_FALSE(pieces_.getPointPos(corners, end, 0, 6, 1.0f, false));
    EXPECT_EQ(asVector(corners), (std::vector<Point>{{0, 0}, {3, 4}, {8, 0}}));

    // Mean distance 10/6 = 1.67: accepted under 2, and exactly as it was.
    corners = {{0, 0}, {8, 0}};
    EXPECT_TRUE(pieces_.getPointPos(corners, std::next(corners.begin()), 0, 6, 2.0f, false));
    EXPECT_EQ(corners.size(), 2u);
    EXPECT_TRUE(capture_.lines().empty());
}

TEST_F(SegmenterSteps, SplitTestStaysExactAcrossTheWholeCoordinateRange) {
    // Chord along y = 0 from one end of int32 to the other: each value
    // |B y| is just below 2^63, and their sum is not.
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    load(strokeOf({{lowest, 0}, {0, highest}, {1, lowest + 1}, {highest, 0}}));
    CornerList corners = {{lowest, 0}, {highest, 0}};
    EXPECT_FALSE(pieces_.getPointPos(corners, std::next(corners.begin()), 0, 3, 6.0f, false));
    EXPECT_EQ(asVector(corners), (std::vector<Point>{{lowest, 0}, {0, highest}, {highest, 0}}));
}

TEST_F(SegmenterSteps, SplitTestAcceptsEmptyPiecesAndZeroChordsWithTheFaultLine) {
    load(strokeOf({{0, 0}, {5, 5}, {0, 0}}));
    CornerList corners = {{0, 0}, {0, 0}};
    const std::size_t ranges[][2] = {{1, 1}, {0, 2}};  // no point; chord of length 0
    for (const auto& range : ranges) {
        capture_.clear();
        EXPECT_TRUE(pieces_.getPointPos(corners, std::next(corners.begin()), range[0], range[1],
                                        6.0f, false));
        EXPECT_EQ(capture_.lines(), std::vector<std::string>{"PRISLO JE DO NAPAKE V GETPOINTPOS"});
        EXPECT_EQ(corners.size(), 2u);
    }
}

TEST_F(SegmenterSteps, SplitTestAcceptsAPieceOnItsChordEvenAtToleranceZero) {
    // All points on the chord: the farthest is the first point, and inserting
    // it would never end.
    load(drawnStroke({{0, 0}, {10, 0}}));
    CornerList corners = {{0, 0}, {9, 0}};
    for (const float tolerance : {0.0f, -1.0f}) {
        EXPECT_TRUE(
            pieces_.getPointPos(corners, std::next(corners.begin()), 0, 9, tolerance, false));
        EXPECT_EQ(corners.size(), 2u);
    }
}

TEST_F(SegmenterSteps, MergeTestRemovesTheMiddleCornerOnlyBelowTheTolerance) {
    // Relative to (400, 300) the points (0,0)..(4,0) and (4,1): mean 0.248 from
    // their line y = 0.125 x - 0.125.
    load(strokeOf({{400, 300}, {401, 300}, {402, 300}, {403, 300}, {404, 300}, {404, 301}}));
    const std::pair<float, bool> cases[] = {{1.0f, true}, {0.2f, false}};
    for (const auto& [tolerance, merged] : cases) {
        SCOPED_TRACE(tolerance);
        capture_.clear();
        CornerList corners = {{400, 300}, {402, 300}, {404, 301}};
        EXPECT_EQ(pieces_.getPointPos(corners, std::next(corners.begin()), 0, 6, tolerance, true),
                  merged);
        EXPECT_EQ(corners.size(), merged ? 2u : 3u);
        EXPECT_EQ(capture_.lines(), std::vector<std::string>{"0.248069"});
    }
}

TEST_F(SegmenterSteps, MergeTestWithoutASlopeNeverMerges) {
    load(drawnStroke({{7, 0}, {7, 10}}));
    const std::size_t ranges[][2] = {{0, 10}, {3, 3}};  // one x; no point
    for (const auto& range : ranges) {
        capture_.clear();
        CornerList corners = {{7, 0}, {7, 5}, {7, 9}};
        EXPECT_FALSE(pieces_.getPointPos(corners, std::next(corners.begin()), range[0], range[1],
                                         5.0f, true));
        EXPECT_EQ(corners.size(), 3u);
        EXPECT_EQ(capture_.lines(), (std::vector<std::string>{"Navpicna crta :)", "0"}));
    }
}

}  // namespace
}  // namespace orlek
