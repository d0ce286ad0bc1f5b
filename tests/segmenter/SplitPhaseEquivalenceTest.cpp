// The split phase skips findPointNode scans whose results it already knows.
// Here it is checked against the phase run step by step through the public
// operations, on small scribbles that revisit their pixels often.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>

#include "SegmenterTestSupport.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"

namespace orlek {
namespace {

using testing_support::drawnStroke;

// The split phase exactly as described: a scan for every corner position.
CornerList splitStepByStep(StrokeSegmenter& segmenter, float tolerance) {
    CornerList corners = segmenter.extremePoints();
    auto current = std::next(corners.begin());
    std::size_t from = segmenter.findPointNode(0, corners.front());
    std::size_t to = segmenter.findPointNode(from, *current);
    while (current != corners.end()) {
        if (segmenter.getPointPos(corners, current, from, to, tolerance, false)) {
            if (++current == corners.end()) break;
            from = to;
            to = segmenter.findPointNode(to, *current);
        } else {
            --current;
            to = segmenter.findPointNode(from, *current);
        }
    }
    return corners;
}

std::vector<std::string> pieceLines(const CornerList& corners) {
    std::vector<std::string> lines;
    for (auto it = corners.begin(), next = std::next(it); next != corners.end(); ++it, ++next) {
        std::ostringstream line;
        line << "Crta:(" << it->x << "," << it->y << ") (" << next->x << "," << next->y << ") ";
        lines.push_back(line.str());
    }
    return lines;
}

// The "Crta:" lines printed right after the split phase.
std::vector<std::string> splitPhaseLines(const std::vector<std::string>& trace) {
    std::vector<std::string> lines;
    bool started = false;
    for (const std::string& line : trace) {
        if (line == "----------------------------------------") break;
        if (line.rfind("Crta:", 0) == 0) started = true;
        if (started) lines.push_back(line);
    }
    return lines;
}

TEST(SplitPhase, AgreesWithTheStepByStepPhaseOnScribbles) {
    std::mt19937 random(99);
    std::uniform_int_distribution<std::int32_t> coordinate(0, 24);
    std::uniform_int_distribution<int> motions(2, 12);
    std::uniform_int_distribution<int> tolerance(0, 10);
    int complexStrokes = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<Point> positions;
        for (int i = motions(random); i > 0; --i) {
            positions.push_back({coordinate(random), coordinate(random)});
        }
        const Stroke stroke = drawnStroke(positions);
        RecognizerParameters parameters;
        parameters.straightTolerance = 0.0f;  // every stroke with two x values is cut
        parameters.splitTolerance = static_cast<float>(tolerance(random)) / 4.0f;
        StrokeSegmenter segmenter(parameters);

        TraceCapture capture;
        segmenter.segment(stroke);
        const std::vector<std::string> actual = splitPhaseLines(capture.lines());
        if (actual.empty()) continue;  // a straight or vertical stroke
        ++complexStrokes;

        segmenter.loadPoints(stroke);
        const std::vector<std::string> expected =
            pieceLines(splitStepByStep(segmenter, parameters.splitTolerance));
        ASSERT_EQ(actual, expected) << "round " << round;
    }
    EXPECT_GT(complexStrokes, 300);
}

}  // namespace
}  // namespace orlek
