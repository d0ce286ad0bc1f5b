#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/RecordingPainter.h"
#include "stroke/RecognizerParameters.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"
#include "tuning/TunerPreview.h"

namespace orlek {
namespace {

using Calls = std::vector<std::string>;

constexpr int w = 200;
constexpr int h = 150;

class TunerPreviewTest : public testing::Test {
  protected:
    // Press at the first position, then one motion to each further one, each
    // from the position before it, as the toolkit reports them.
    void drawGesture(std::initializer_list<Point> path) {
        auto it = path.begin();
        preview.press(painter, w, h);
        Point previous = *it;
        for (++it; it != path.end(); ++it) {
            preview.motion(painter, previous, *it);
            previous = *it;
        }
    }

    // The lines the preview drew after its grey points, as "line ..." calls.
    Calls drawnLines() const {
        Calls lines;
        for (const auto& call : painter.calls()) {
            if (call.starts_with("line ")) lines.push_back(call);
        }
        return lines;
    }

    RecognizerParameters parameters;
    StrokeSegmenter segmenter{parameters};
    TunerPreview preview{segmenter};
    RecordingPainter painter;
    TraceCapture trace;
};

TEST_F(TunerPreviewTest, DrawsTheStrokeWhileMovingAndItsCutAtTheRelease) {
    drawGesture({{10, 10}, {14, 10}, {20, 10}});
    EXPECT_TRUE(preview.previewDrawing());
    EXPECT_EQ(painter.calls(), (Calls{"fg 255,255,255", "fill 0,0 200x150", "fg 0,0,0",
                                      "line 10,10 14,10", "fg 0,0,0", "line 14,10 20,10"}));
    painter.clear();

    preview.segment(painter, w, h);

    // The last motion position is not part of the stroke: pixels 10..19.
    Calls expected{"fg 255,255,255", "fill 0,0 200x150", "fg 127,127,127"};
    for (int x = 10; x < 20; ++x) expected.push_back("point " + std::to_string(x) + ",10");
    expected.insert(expected.end(), {"fg 0,0,0", "line 18,10 9,10"});
    EXPECT_EQ(painter.calls(), expected);
    EXPECT_FALSE(preview.previewDrawing());
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"y=0*x+0"}));
    EXPECT_EQ(segmenter.nextLine(), nullptr);
}

TEST_F(TunerPreviewTest, IgnoresMotionUnlessTheButtonWentDownOnIt) {
    preview.motion(painter, {0, 0}, {30, 30});
    EXPECT_TRUE(painter.calls().empty());
    EXPECT_EQ(preview.previewStroke().count(), 0u);

    drawGesture({{10, 10}, {20, 10}});
    preview.segment(painter, w, h);
    painter.clear();
    preview.motion(painter, {20, 10}, {40, 10});
    EXPECT_TRUE(painter.calls().empty());
    EXPECT_EQ(preview.previewStroke().count(), 10u);
}

TEST_F(TunerPreviewTest, PressClearsTheCanvasAndStartsAnEmptyStroke) {
    drawGesture({{10, 10}, {60, 10}});
    preview.segment(painter, w, h);
    painter.clear();

    preview.press(painter, w, h);

    EXPECT_EQ(painter.calls(), (Calls{"fg 255,255,255", "fill 0,0 200x150"}));
    EXPECT_EQ(preview.previewStroke().count(), 0u);
    EXPECT_EQ(preview.previewStroke().maxX(), 0);
    EXPECT_TRUE(preview.previewDrawing());
}

TEST_F(TunerPreviewTest, CutsTheEmptyStrokeWhenNothingWasDrawnYet) {
    // A Recognizer slider moved before any stroke: the segmenter's answer for
    // an empty stroke, a line of length 0 at the origin, is still drawn.
    preview.segment(painter, w, h);

    EXPECT_EQ(painter.calls(), (Calls{"fg 255,255,255", "fill 0,0 200x150", "fg 127,127,127",
                                      "fg 0,0,0", "line 0,0 0,0"}));
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Navpicna crta :)"}));
}

TEST_F(TunerPreviewTest, ReleaseAfterAPressElsewhereCutsTheKeptStrokeAgain) {
    drawGesture({{30, 40}, {30, 70}, {80, 70}});
    painter.clear();
    preview.segment(painter, w, h);
    const Calls firstCut = painter.calls();
    ASSERT_FALSE(drawnLines().empty());
    painter.clear();

    preview.segment(painter, w, h);

    EXPECT_EQ(painter.calls(), firstCut);
}

// The lines a segmenter of its own makes of `stroke` with `tolerances`.
Calls referenceCut(const Stroke& stroke, const RecognizerParameters& tolerances) {
    StrokeSegmenter reference{tolerances};
    reference.segment(stroke);
    Calls lines;
    while (const auto line = reference.nextLine()) {
        lines.push_back("line " + std::to_string(line->p1().x) + "," +
                        std::to_string(line->p1().y) + " " + std::to_string(line->p2().x) + "," +
                        std::to_string(line->p2().y));
    }
    return lines;
}

TEST_F(TunerPreviewTest, RecutsTheKeptStrokeWithTheTolerancesNowSet) {
    // An arc whose cut depends on both Recognizer sliders.
    drawGesture({{20, 120},
                 {40, 90},
                 {60, 70},
                 {80, 60},
                 {100, 56},
                 {120, 60},
                 {140, 70},
                 {160, 90},
                 {180, 120}});
    struct Row {
        float split;
        float merge;
        std::size_t lineCount;
    };
    const Row rows[] = {{6, 1, 4}, {8, 1, 3}, {8, 5, 2}, {6, 0, 5}, {0, 1, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "split " << row.split << " merge " << row.merge);
        parameters.splitTolerance = row.split;
        parameters.mergeTolerance = row.merge;
        painter.clear();

        preview.segment(painter, w, h);

        EXPECT_EQ(drawnLines(), referenceCut(preview.previewStroke(), parameters));
        EXPECT_EQ(drawnLines().size(), row.lineCount);
        EXPECT_EQ(segmenter.nextLine(), nullptr);
    }
}

// A split tolerance of 0 is the slider's lowest position: every kind of
// stroke must still come out as lines.
TEST_F(TunerPreviewTest, FinishesEveryStrokeAtSplitToleranceZero) {
    parameters.splitTolerance = 0.0f;
    const std::vector<std::vector<Point>> strokes = {
        {{100, 100}, {100, 200}, {200, 200}},                // L: pieces lie on their chords
        {{100, 300}, {200, 100}, {300, 300}},                // inverted V
        {{20, 100}, {60, 70}, {100, 58}, {140, 70}},         // bend
        {{50, 50}, {90, 50}, {90, 90}, {50, 90}, {50, 52}},  // nearly closed square
    };
    for (const auto& path : strokes) {
        SCOPED_TRACE(testing::Message()
                     << path.size() << " positions from " << path[0].x << "," << path[0].y);
        painter.clear();
        preview.press(painter, w, h);
        for (std::size_t i = 1; i < path.size(); ++i) preview.motion(painter, path[i - 1], path[i]);
        painter.clear();
        preview.segment(painter, w, h);
        EXPECT_FALSE(drawnLines().empty());
        EXPECT_EQ(segmenter.nextLine(), nullptr);
    }
}

}  // namespace
}  // namespace orlek
