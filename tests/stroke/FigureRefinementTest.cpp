// The refined mode on small strokes, each showing one fault of a hand: a
// round corner, a gap or an overshoot where the stroke closes, hooks at the
// ends; and open strokes that must keep the segmenter's lines.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "handdrawn/HandDrawnStrokes.h"
#include "handdrawn/StrokeOutcome.h"
#include "stroke/RecognitionSwitches.h"
#include "stroke/RecognizerParameters.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"

namespace orlek {
namespace {

// Holds the two endpoints by value, so they outlast the Line object that nextLine() hands over and
// that dies at the end of each loop pass.
struct Segment {
    Point p1;
    Point p2;
};

// Runs the segmenter alone with default parameters, so a test sees endpoints and their order
// rather than a verdict on the figure. The switches go in before segment() runs, and the queue is
// then drained until nextLine() gives null. The silencer lives for the whole call, which keeps
// trace output of every run quiet.
std::vector<Segment> segmentedLines(const std::vector<Point>& positions, bool refined) {
    const TraceSilencer silence;
    RecognizerParameters parameters;
    RecognitionSwitches switches;
    switches.refined = refined;
    StrokeSegmenter segmenter(parameters);
    segmenter.setSwitches(switches);
    segmenter.segment(strokeThrough(positions));
    std::vector<Segment> lines;
    while (auto line = segmenter.nextLine()) lines.push_back({line->p1(), line->p2()});
    return lines;
}

// Takes the stroke through the whole recognition instead of the segmenter alone. The outcome adds
// what segmentedLines cannot tell: whether the figure closed, and whether its angles are right and
// its sides on the axes.
StrokeOutcome recognized(const std::vector<Point>& positions, bool refined) {
    const TraceSilencer silence;
    RecognitionSwitches switches;
    switches.refined = refined;
    return recognizeDrawnStroke(positions, switches);
}

// The square meant by every closed fixture, drawn clockwise from its top left.
const std::vector<Point> squareCorners{{100, 100}, {300, 100}, {300, 300}, {100, 300}};

// The name also becomes part of the test's name, so names must stay distinct once everything but
// letters and digits is dropped.
struct ClosedCase {
    std::string name;
    std::vector<Point> positions;
};

// Each fixture alone keeps the specified mode from closing the square with
// four lines.
const std::vector<ClosedCase> closedCases{
    {"one round corner",
     {{100, 100},
      {280, 100},
      {288, 102},
      {294, 106},
      {298, 112},
      {300, 120},
      {300, 300},
      {100, 300},
      {100, 100}}},
    {"gap", {{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 114}}},
    {"overshoot", {{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}, {124, 100}}},
    {"hooks", {{93, 92}, {100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}, {91, 106}}},
    {"round corner, gap and hooks",
     {{107, 108},
      {100, 100},
      {280, 100},
      {288, 102},
      {294, 106},
      {298, 112},
      {300, 120},
      {300, 300},
      {100, 300},
      {100, 110},
      {108, 104}}},
};

class ClosedFixture : public ::testing::TestWithParam<ClosedCase> {};

// Guards the fixtures themselves: a stroke that already gives four lines and a closed figure
// without refinement would prove nothing in the tests below. Either a wrong count or an open
// figure is enough, so the two conditions are negated together.
TEST_P(ClosedFixture, SpecifiedModeLeavesTheSquareOpenOrMiscounted) {
    const StrokeOutcome outcome = recognized(GetParam().positions, false);
    EXPECT_FALSE(outcome.lines.size() == 4 && outcome.closedFigure);
}

// Side i must start at corner i, so the order and direction of drawing are checked along with the
// positions. The size is asserted first because the loop indexes squareCorners by the same i.
TEST_P(ClosedFixture, RefinedModeGivesFourSidesMeetingAtTheSquaresCorners) {
    const std::vector<Segment> lines = segmentedLines(GetParam().positions, true);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("side " + std::to_string(i));
        EXPECT_EQ(lines[i].p2, lines[(i + 1) % 4].p1);  // last joined to first
        // Two pixels of slack is less than any fault drawn at the start: the "hooks" stroke begins
        // at (93,92), 7 and 8 pixels off the corner, so keeping the hook as the first point fails
        // here.
        EXPECT_LE(std::abs(lines[i].p1.x - squareCorners[i].x), 2);
        EXPECT_LE(std::abs(lines[i].p1.y - squareCorners[i].y), 2);
    }
}

TEST_P(ClosedFixture, RefinedModeEndsInAClosedUprightSquare) {
    const StrokeOutcome outcome = recognized(GetParam().positions, true);
    EXPECT_EQ(outcome.lines.size(), 4u);
    EXPECT_TRUE(outcome.closedFigure);
    EXPECT_TRUE(outcome.allAxis);
}

INSTANTIATE_TEST_SUITE_P(Square, ClosedFixture, ::testing::ValuesIn(closedCases),
                         [](const ::testing::TestParamInfo<ClosedCase>& param) {
                             // Test names in GoogleTest may not hold spaces or punctuation, so
                             // "round corner, gap and hooks" becomes "roundcornergapandhooks". The
                             // cast matters because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char c : param.param.name) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

// Figures drawn round right angles, and some that are not: the refined mode
// squares a figure whose sides as a whole lie near one frame of right
// angles, onto the axes when the frame is near them, even with one side
// leaning past the angle tolerance; a figure leaning more keeps its angles.
struct SquaringCase {
    std::string name;
    std::vector<Point> positions;
    // Number of sides expected after refinement, which can be lower than the number drawn: the
    // rectangle with the bowed bottom has five drawn sides and expects 4.
    std::size_t lines;
    bool rightAngles;
    bool allAxis;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
    // instead of its raw bytes.
    friend void PrintTo(const SquaringCase& c, std::ostream* os) { *os << c.name; }
};

// The leans follow from the coordinates: the side from (300,100) to (354,300) moves 54 across over
// 200 down, about 15 degrees; the parallelogram's legs move 47 over 100, about 25; the trapezoid's
// 50 over 150, about 18. The turned figures expect right angles but no axis alignment, so the two
// flags are told apart.
const std::vector<SquaringCase> squaringCases{
    {"square with one side leaning 15 degrees",
     {{100, 100}, {300, 100}, {354, 300}, {100, 300}, {100, 100}},
     4,
     true,
     true},
    {"square on its corner, one corner 12 pixels off",
     {{200, 100}, {300, 200}, {212, 300}, {100, 200}, {200, 100}},
     4,
     true,
     false},
    {"rectangle turned 30 degrees, one corner off",
     {{238, 157}, {412, 257}, {372, 335}, {188, 243}, {238, 157}},
     4,
     true,
     false},
    {"rectangle with its bottom bowed into two pieces",
     {{100, 100}, {300, 100}, {300, 200}, {200, 225}, {100, 200}, {100, 100}},
     4,
     true,
     true},
    {"parallelogram leaning 25 degrees",
     {{100, 100}, {300, 100}, {347, 200}, {147, 200}, {100, 100}},
     4,
     false,
     false},
    {"trapezoid with legs leaning 18 degrees",
     {{150, 100}, {250, 100}, {300, 250}, {100, 250}, {150, 100}},
     4,
     false,
     false},
};

class SquaringFixture : public ::testing::TestWithParam<SquaringCase> {};

// Closing is required of every case, also of those that keep their slanted angles: refusing to
// square a figure must not leave it open.
TEST_P(SquaringFixture, RefinedModeSquaresOnlyFiguresMeantSquare) {
    const SquaringCase& c = GetParam();
    const StrokeOutcome outcome = recognized(c.positions, true);
    EXPECT_EQ(outcome.lines.size(), c.lines);
    EXPECT_TRUE(outcome.closedFigure);
    EXPECT_EQ(outcome.rightAngles, c.rightAngles);
    EXPECT_EQ(outcome.allAxis, c.allAxis);
}

INSTANTIATE_TEST_SUITE_P(Figures, SquaringFixture, ::testing::ValuesIn(squaringCases),
                         [](const ::testing::TestParamInfo<SquaringCase>& param) {
                             std::string name;
                             for (const char c : param.param.name) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

struct OpenCase {
    std::string name;
    std::vector<Point> positions;
};

// The L with hooks belongs here because hooks are trimmed only in closed figures: on an open
// stroke the result must equal the specified mode's, hooks or not.
const std::vector<OpenCase> openCases{
    {"L", {{100, 100}, {100, 300}, {300, 300}}},
    {"L with hooks", {{94, 93}, {100, 100}, {100, 300}, {300, 300}, {306, 292}}},
    {"zigzag", {{100, 100}, {150, 200}, {200, 100}, {250, 200}}},
    {"zigzag ending near its start", {{100, 100}, {200, 150}, {100, 200}, {200, 250}}},
    {"single line", {{100, 100}, {300, 140}}},
    {"arc of a few lines", {{100, 300}, {130, 230}, {200, 200}, {270, 230}, {300, 300}}},
};

class OpenFixture : public ::testing::TestWithParam<OpenCase> {};

// Endpoints are compared exactly, without slack, since an open stroke must not be nudged at all.
// Closure needs a separate full recognition, as the segments alone do not report it.
TEST_P(OpenFixture, RefinedModeKeepsTheSpecifiedLines) {
    const std::vector<Segment> specified = segmentedLines(GetParam().positions, false);
    const std::vector<Segment> refined = segmentedLines(GetParam().positions, true);
    ASSERT_EQ(refined.size(), specified.size());
    for (std::size_t i = 0; i < refined.size(); ++i) {
        EXPECT_EQ(refined[i].p1, specified[i].p1);
        EXPECT_EQ(refined[i].p2, specified[i].p2);
    }
    EXPECT_FALSE(recognized(GetParam().positions, true).closedFigure);
}

INSTANTIATE_TEST_SUITE_P(Open, OpenFixture, ::testing::ValuesIn(openCases),
                         [](const ::testing::TestParamInfo<OpenCase>& param) {
                             std::string name;
                             for (const char c : param.param.name) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

// Whatever the refined mode does to a generated stroke, it either leaves
// the segmenter's lines alone or gives a closed figure of three sides or more.
TEST(RefinedMode, EveryStrokeKeepsItsLinesOrClosesIntoAFigure) {
    // Fixed seeds make the same strokes come up on each run, and the trace below names the seed
    // and index needed to reproduce a failure.
    for (const std::uint32_t seed : {21u, 22u, 23u}) {
        HandDrawnGenerator generator(seed);
        for (int i = 0; i < 5 * drawnKindCount; ++i) {
            const DrawnStroke drawn = generator.next();
            SCOPED_TRACE("seed " + std::to_string(seed) + " stroke " + std::to_string(i));
            const std::vector<Segment> specified = segmentedLines(drawn.positions, false);
            const std::vector<Segment> refined = segmentedLines(drawn.positions, true);
            // Starting from the size comparison keeps the loop from reading past the end of the
            // specified lines when the counts differ.
            bool same = refined.size() == specified.size();
            for (std::size_t k = 0; same && k < refined.size(); ++k) {
                same = refined[k].p1 == specified[k].p1 && refined[k].p2 == specified[k].p2;
            }
            // An unchanged stroke passes whether it is open or closed; only changed ones must meet
            // the demands below.
            if (same) continue;
            ASSERT_GE(refined.size(), 3u);
            // Refinement may drop or join lines but not add any.
            EXPECT_LE(refined.size(), specified.size());
            for (std::size_t k = 0; k < refined.size(); ++k) {
                // The modulo pairs the last line with the first, so a chain with one open end
                // fails.
                EXPECT_EQ(refined[k].p2, refined[(k + 1) % refined.size()].p1);
            }
        }
    }
}

}  // namespace
}  // namespace orlek
