// Whole strokes through segment(), recorded as the controller records them,
// against their lines and their exact trace.
#include <gtest/gtest.h>

#include <optional>

#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"
#include "tests/harness/Golden.h"
#include "tests/harness/SegmenterSupport.h"

namespace orlek {
namespace {

using test::drawnStroke;
using test::LineEnds;
using test::strokeOf;
using test::takeLines;

// One stroke with what segment() must make of it. The members after trace have defaults, so a case
// lists them only as far as it needs, with empty braces to skip one.
struct SegmentCase {
    const char* name;
    Stroke stroke;
    std::vector<LineEnds> lines;
    // Either the whole trace inline or the name of a golden file.
    std::vector<std::string> trace;
    // When set, it wins and trace is not looked at; when null, trace must hold at least one line.
    const char* golden = nullptr;
    // An empty optional leaves the default in place: 4 for straight, 6 for split and 1 for merge.
    std::optional<float> straightTolerance = {};
    std::optional<float> splitTolerance = {};
    std::optional<float> mergeTolerance = {};
};

// A drawn stroke leaves out its last position, so 100 to 200 records 100 to 199. A line fitted to
// a whole slanted or level stroke runs half the box diagonal to each side of the truncated box
// centre: for that row 149 plus and minus 49.5 gives 198.5 and 99.5, truncated to 198 and 99.
// Pieces of a cut stroke run instead from corner to corner in drawing order, on recorded pixels.
std::vector<SegmentCase> segmentCases() {
    // Tail lengths count to the last recorded pixel. The tail towards (204, 195) ends at (203,
    // 196), 3 and 4 from its corner, which is 5.0 and stays; the one towards (205, 198) ends at
    // (204, 198), 4 and 2 away, about 4.47, and goes.
    return {
        {"empty stroke (a click)",
         drawnStroke({{70, 80}}),
         {{{0, 0}, {0, 0}}},
         {"Navpicna crta :)"}},
        {"single pixel",
         drawnStroke({{50, 10}, {51, 10}}),
         {{{50, 10}, {50, 10}}},
         {"Navpicna crta :)"}},
        {"vertical run",
         drawnStroke({{50, 10}, {50, 41}}),
         {{{50, 10}, {50, 40}}},
         {"Navpicna crta :)"}},
        {"horizontal, left to right",
         drawnStroke({{100, 100}, {200, 100}}),
         {{{198, 100}, {99, 100}}},
         {"y=0*x+0"}},
        {"horizontal, same pixels reversed",
         [] {
             // These are the hundred pixels of the case above in reverse, so box and line come out
             // the same. Drawing from 200 to 100, as in the next case, records 200 to 101 instead,
             // and the ends move up by one.
             Stroke s;
             for (int x = 199; x >= 100; --x) s.append({x, 100});
             return s;
         }(),
         {{{198, 100}, {99, 100}}},
         {"y=0*x+0"}},
        {"horizontal, right to left",
         drawnStroke({{200, 100}, {100, 100}}),
         {{{199, 100}, {100, 100}}},
         {"y=0*x+0"}},
        {"diagonal, down and right",
         drawnStroke({{100, 100}, {200, 200}}),
         {{{198, 198}, {99, 99}}},
         {"y=1*x+0"}},
        {"diagonal, up and left",
         drawnStroke({{200, 200}, {100, 100}}),
         {{{199, 199}, {100, 100}}},
         {"y=1*x+0"}},
        {"L shape",
         drawnStroke({{100, 100}, {100, 200}, {200, 200}}),
         {{{100, 100}, {100, 200}}, {{100, 200}, {199, 200}}},
         {},
         "l_shape.trace"},
        {"inverted V",
         drawnStroke({{100, 300}, {200, 100}, {300, 300}}),
         {{{100, 300}, {200, 100}}, {{200, 100}, {299, 299}}},
         {},
         "inverted_v.trace"},
        {"nearly straight bend",
         drawnStroke({{100, 100}, {300, 100}, {500, 135}}),
         {{{100, 100}, {499, 134}}},
         {},
         "nearly_straight_bend.trace"},
        // Merging off, so that the short tail keeps its corner up to the
        // short-piece phase.
        {"tail of exactly 5.0 pixels stays",
         drawnStroke({{100, 100}, {100, 200}, {200, 200}, {204, 195}}),
         {{{100, 100}, {100, 200}}, {{100, 200}, {200, 200}}, {{200, 200}, {203, 196}}},
         {},
         "short_tail_kept.trace",
         {},
         {},
         0.0f},
        {"tail of sqrt(20) pixels goes with its end corner",
         drawnStroke({{100, 100}, {100, 200}, {200, 200}, {205, 198}}),
         {{{100, 100}, {100, 200}}, {{100, 200}, {200, 200}}},
         {},
         "short_tail_removed.trace",
         {},
         {},
         0.0f},
        // Back along the row to the first pixel, then down: the merge range of
        // the first three corners ends at the earliest (100, 100), so it is empty.
        {"stroke revisiting its first pixel",
         drawnStroke({{100, 100}, {200, 100}, {100, 100}, {100, 200}}),
         {{{100, 100}, {200, 100}}, {{200, 100}, {100, 100}}, {{100, 100}, {100, 199}}},
         {},
         "revisit.trace"},
        // The apex is passed twice with no other candidate between: two equal
        // corners, an empty piece.
        {"stroke returning to an extreme pixel",
         drawnStroke({{100, 200}, {200, 100}, {250, 150}, {200, 100}, {300, 200}}),
         {{{100, 200}, {200, 100}}, {{200, 100}, {299, 199}}},
         {},
         "return_to_extreme.trace"},
        {"mean distance equal to the tolerance is not straight",
         drawnStroke({{100, 100}, {200, 100}}),
         {{{100, 100}, {199, 100}}},
         {"y=0*x+0", "Find complex lines poklican!", "Crta:(100,100) (199,100) ",
          "----------------------------------------", "Crta:(100,100) (199,100) "},
         nullptr,
         0.0f},
        {"a wide straight tolerance takes the L as one line",
         drawnStroke({{100, 100}, {100, 200}, {200, 200}}),
         {{{209, 186}, {88, 113}}},
         {"y=0.607214*x+39.4749"},
         nullptr,
         100.0f},
        {"split tolerance 0 on the L terminates",
         drawnStroke({{100, 100}, {100, 200}, {200, 200}}),
         {{{100, 100}, {100, 200}}, {{100, 200}, {199, 200}}},
         {},
         "l_shape.trace",
         {},
         0.0f},
        {"split tolerance 0 on a slanted stroke terminates",
         drawnStroke({{100, 100}, {300, 100}, {500, 135}}),
         {{{100, 100}, {499, 134}}},
         {},
         "split_tolerance_zero_bend.trace",
         {},
         0.0f},
    };
}

TEST(Segment, CutsStrokesIntoTheirLinesWithTheirTrace) {
    for (const SegmentCase& c : segmentCases()) {
        SCOPED_TRACE(c.name);
        RecognizerParameters parameters;
        // The condition asks for presence, not value, so a tolerance of 0 is applied as well.
        if (c.straightTolerance) parameters.straightTolerance = *c.straightTolerance;
        if (c.splitTolerance) parameters.splitTolerance = *c.splitTolerance;
        if (c.mergeTolerance) parameters.mergeTolerance = *c.mergeTolerance;
        StrokeSegmenter segmenter(parameters);

        TraceCapture capture;
        segmenter.segment(c.stroke);
        // This takes the lines out, which is why nextLine() has to return null at the end of the
        // loop.
        EXPECT_EQ(takeLines(segmenter), c.lines);
        if (c.golden) {
            EXPECT_TRUE(
                test::matchesGoldenLines(std::string("stroke/") + c.golden, capture.lines()));
        } else {
            // Catches a case that gives neither a golden file nor an inline trace. It ends the
            // whole test, so later cases are not run.
            ASSERT_FALSE(c.trace.empty());
            EXPECT_EQ(capture.lines(), c.trace);
        }
        EXPECT_EQ(segmenter.nextLine(), nullptr);
    }
}

// The segmenter sees changes made to the caller's object after construction, so it holds no copy
// and that object has to outlive it.
TEST(Segment, ReadsTheTolerancesAtTheMomentOfUse) {
    RecognizerParameters parameters;
    StrokeSegmenter segmenter(parameters);
    const Stroke l = drawnStroke({{100, 100}, {100, 200}, {200, 200}});
    TraceSilencer quiet;

    segmenter.segment(l);
    EXPECT_EQ(takeLines(segmenter).size(), 2u);
    parameters.straightTolerance = 100.0f;
    // The first two lines were taken out above; left in, they would make this count 3.
    segmenter.segment(l);
    EXPECT_EQ(takeLines(segmenter).size(), 1u);
}

// segment() adds to the waiting lines and does not clear them, and they come out oldest first.
TEST(Segment, LeavesUntakenLinesAheadOfTheNextStrokes) {
    RecognizerParameters parameters;
    StrokeSegmenter segmenter(parameters);
    TraceSilencer quiet;
    segmenter.segment(drawnStroke({{100, 100}, {100, 200}, {200, 200}}));
    segmenter.segment(drawnStroke({{0, 0}, {10, 0}}));
    const std::vector<LineEnds> expected = {
        {{100, 100}, {100, 200}}, {{100, 200}, {199, 200}}, {{8, 0}, {0, 0}}};
    EXPECT_EQ(takeLines(segmenter), expected);
}

}  // namespace
}  // namespace orlek
