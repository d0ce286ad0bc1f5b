// The split phase skips findPointNode scans whose results it already knows,
// and at a tolerance of 0 finds the farthest point of a long stroke through
// hulls. Here it is checked against the phase run step by step through the
// public operations, a scan and a walk for every test, on small scribbles
// that revisit their pixels often and on long hand-drawn strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <sstream>

#include "handdrawn/HandDrawnStrokes.h"
#include "stroke/StrokePieces.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"
#include "tests/harness/SegmenterSupport.h"

namespace orlek {
namespace {

using test::drawnStroke;
using test::splitStepByStep;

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

        const std::vector<std::string> expected =
            pieceLines(splitStepByStep(StrokePieces(stroke), parameters.splitTolerance));
        ASSERT_EQ(actual, expected) << "round " << round;
    }
    EXPECT_GT(complexStrokes, 300);
}

// Long strokes: figures drawn by a hand several times their usual size,
// scribbles that wander and revisit pixels, and long straight runs whose
// every cut falls near the start of what is left.
std::vector<Point> longPositions(int round, std::mt19937& random) {
    std::vector<Point> positions;
    switch (round % 3) {
        case 0: {
            HandNoise noise;
            noise.minSize = 300.0;
            noise.maxSize = 1500.0;
            HandDrawnGenerator hand(static_cast<std::uint32_t>(round), noise);
            positions = hand.next().positions;
            break;
        }
        case 1: {
            std::uniform_real_distribution<double> turn(-0.7, 0.7);
            std::uniform_real_distribution<double> step(2.0, 9.0);
            double x = 400.0;
            double y = 300.0;
            double angle = 0.0;
            for (int i = 0; i < 400; ++i) {
                angle += turn(random);
                x += step(random) * std::cos(angle);
                y += step(random) * std::sin(angle);
                positions.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
            }
            break;
        }
        default: {
            std::uniform_int_distribution<std::int32_t> reach(-1500, 1500);
            const Point corner{reach(random), reach(random)};
            positions = {{0, 0}, corner, {reach(random), reach(random)}};
            break;
        }
    }
    return positions;
}

TEST(SplitPhase, AgreesWithTheStepByStepPhaseOnLongStrokesAtToleranceZero) {
    std::mt19937 random(31);
    int longStrokes = 0;
    for (int round = 0; round < 36; ++round) {
        const Stroke stroke = drawnStroke(longPositions(round, random));
        RecognizerParameters parameters;
        parameters.straightTolerance = 0.0f;
        parameters.splitTolerance = round % 4 == 3 ? -1.0f : 0.0f;
        StrokeSegmenter segmenter(parameters);

        TraceCapture capture;
        segmenter.segment(stroke);
        const std::vector<std::string> actual = splitPhaseLines(capture.lines());
        if (actual.empty()) continue;
        if (stroke.points().size() >= 512) ++longStrokes;

        const std::vector<std::string> expected =
            pieceLines(splitStepByStep(StrokePieces(stroke), parameters.splitTolerance));
        ASSERT_EQ(actual, expected) << "round " << round;
    }
    EXPECT_GT(longStrokes, 24);
}

}  // namespace
}  // namespace orlek
