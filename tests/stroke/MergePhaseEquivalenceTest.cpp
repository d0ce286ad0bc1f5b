// The merge phase answers its tests from prefix sums and an index instead of
// walking every range. Here it is checked against the phase run step by step
// through the public operations, a scan and a walk for every test, on random
// strokes and tolerances: the same trace, line for line, and the same
// corners.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <sstream>

#include "stroke/MergeRanges.h"
#include "stroke/StrokePieces.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"
#include "tests/harness/SegmenterSupport.h"

namespace orlek {
namespace {

using test::drawnStroke;
using test::splitStepByStep;

// The merge phase as it has always run: a scan for every corner position and
// a walk over every range tested.
void mergeStepByStep(const StrokePieces& pieces, CornerList& corners, float tolerance) {
    if (corners.size() <= 2) return;
    auto middle = std::next(corners.begin());
    auto end = std::next(middle);
    std::size_t from = pieces.findPointNode(0, corners.front());
    std::size_t to = pieces.findPointNode(from, *end);
    for (;;) {
        const Point middlePoint = *middle;
        if (!pieces.getPointPos(corners, middle, from, to, tolerance, true)) {
            from = pieces.findPointNode(from, middlePoint);
        }
        middle = end;
        if (++end == corners.end()) return;
        to = pieces.findPointNode(from, *end);
    }
}

std::string describe(const CornerList& corners) {
    std::ostringstream text;
    for (const Point& p : corners) text << "(" << p.x << "," << p.y << ") ";
    return text.str();
}

enum class Shape { scribble, wobblyLine, wobblySpiral };

// Pointer positions: small scribbles that revisit pixels, and long nearly
// straight or gently curving strokes whose pieces merge in long runs.
std::vector<Point> positions(Shape shape, std::mt19937& random) {
    std::vector<Point> result;
    switch (shape) {
        case Shape::scribble: {
            std::uniform_int_distribution<std::int32_t> coordinate(0, 24);
            for (int i = std::uniform_int_distribution<int>(2, 12)(random); i > 0; --i) {
                result.push_back({coordinate(random), coordinate(random)});
            }
            break;
        }
        case Shape::wobblyLine: {
            std::uniform_int_distribution<std::int32_t> step(3, 30);
            std::uniform_int_distribution<std::int32_t> wobble(-2, 2);
            std::uniform_int_distribution<std::int32_t> slope(-30, 30);
            const std::int32_t rise = slope(random);
            Point p{std::uniform_int_distribution<std::int32_t>(-500, 900)(random), 300};
            for (int i = std::uniform_int_distribution<int>(10, 80)(random); i > 0; --i) {
                result.push_back(p);
                const std::int32_t dx = step(random);
                p = {p.x + dx, p.y + dx * rise / 30 + wobble(random)};
            }
            break;
        }
        case Shape::wobblySpiral: {
            std::uniform_real_distribution<double> wobble(-1.5, 1.5);
            const double turn = std::uniform_real_distribution<double>(0.01, 0.06)(random);
            double radius = std::uniform_real_distribution<double>(100.0, 600.0)(random);
            for (int i = 0; i < 150; ++i) {
                radius *= 1.002;
                result.push_back(
                    {static_cast<std::int32_t>(400 + radius * std::cos(turn * i) + wobble(random)),
                     static_cast<std::int32_t>(300 + radius * std::sin(turn * i) +
                                               wobble(random))});
            }
            break;
        }
    }
    return result;
}

TEST(MergePhase, AgreesWithTheStepByStepPhaseOnRandomStrokesAndTolerances) {
    std::mt19937 random(2024);
    // Quarter pixels from 0 to 3 for the split, eighths from 0 to 8 for the
    // merge: both sliders reach 0.
    std::uniform_int_distribution<int> split(0, 12);
    std::uniform_int_distribution<int> merge(0, 64);
    const Shape shapes[] = {Shape::scribble, Shape::wobblyLine, Shape::wobblySpiral};
    int longRuns = 0;
    for (int round = 0; round < 450; ++round) {
        const Shape shape = shapes[round % 3];
        const Stroke stroke = drawnStroke(positions(shape, random));
        RecognizerParameters parameters;
        parameters.straightTolerance = 0.0f;
        parameters.splitTolerance = static_cast<float>(split(random)) / 4.0f;
        parameters.mergeTolerance =
            round % 10 == 0 ? 0.0f : static_cast<float>(merge(random)) / 8.0f;
        const StrokePieces pieces(stroke);
        CornerList corners;
        {
            TraceSilencer quiet;
            corners = splitStepByStep(pieces, parameters.splitTolerance);
        }
        CornerList expected = corners;
        CornerList actual = corners;

        TraceCapture expectedTrace;
        mergeStepByStep(pieces, expected, parameters.mergeTolerance);
        const std::vector<std::string> expectedLines = expectedTrace.lines();
        expectedTrace.clear();
        mergePieces(pieces, actual, parameters.mergeTolerance);
        ASSERT_EQ(expectedTrace.lines(), expectedLines)
            << "round " << round << " split " << parameters.splitTolerance << " merge "
            << parameters.mergeTolerance;
        ASSERT_EQ(describe(actual), describe(expected)) << "round " << round;
        if (corners.size() - actual.size() > 100) ++longRuns;
    }
    // Long runs of merges are where the index works.
    EXPECT_GT(longRuns, 20);
}

// The whole segmenter on one long wobbly stroke at the finest split: the
// merged pieces and every trace line as the step-by-step phase gives them.
TEST(MergePhase, ALongStrokeAtSplitZeroSegmentsAsStepByStep) {
    std::vector<Point> motions;
    for (std::int32_t i = 0; i <= 400; ++i) motions.push_back({10 + 7 * i, 200 + i / 2 + (i % 3)});
    const Stroke stroke = drawnStroke(motions);
    RecognizerParameters parameters;
    parameters.splitTolerance = 0.0f;
    parameters.mergeTolerance = 2.0f;
    const StrokePieces pieces(stroke);
    CornerList corners;
    {
        TraceSilencer quiet;
        corners = splitStepByStep(pieces, parameters.splitTolerance);
    }
    ASSERT_GT(corners.size(), 1000u);
    CornerList expected = corners;
    TraceCapture trace;
    mergeStepByStep(pieces, expected, parameters.mergeTolerance);
    const std::vector<std::string> expectedLines = trace.lines();
    trace.clear();
    mergePieces(pieces, corners, parameters.mergeTolerance);
    EXPECT_EQ(trace.lines(), expectedLines);
    EXPECT_EQ(describe(corners), describe(expected));
    EXPECT_LT(corners.size(), 100u);
}

std::string printed(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Runs of growing ranges against lines near the points' own: every mean
// prints as the walk's and falls on the same side of the tolerance, and
// nearly all come from the index.
TEST(MergeRanges, MeanDistancesOfGrowingRangesMatchTheWalk) {
    std::mt19937 random(7);
    std::vector<Point> motions;
    for (std::int32_t i = 0; i <= 300; ++i) motions.push_back({3 * i - 200, 250 + i / 3 + i % 2});
    const std::vector<Point> points = drawnStroke(motions).points();
    MergeRanges ranges(points, 400, 300, 1200);
    std::uniform_real_distribution<double> slopeNoise(-0.002, 0.002);
    std::uniform_real_distribution<double> offsetNoise(-0.5, 0.5);
    std::uniform_int_distribution<std::size_t> growth(1, 12);
    std::uniform_real_distribution<double> tolerance(0.0, 1.5);
    std::size_t tests = 0;
    for (std::size_t from : {std::size_t{0}, std::size_t{40}, std::size_t{41}}) {
        for (std::size_t to = from + 300; to <= points.size(); to += growth(random)) {
            const double m = 1.0 / 9.0 + slopeNoise(random);
            const double b = -50.0 / 3.0 + offsetNoise(random);
            const double norm = std::sqrt(m * m + 1.0);
            const double limit = tolerance(random);
            const double fast = ranges.meanDistance(from, to, m, b, norm, limit);
            const double walked = ranges.walkedMeanDistance(from, to, m, b, norm);
            ASSERT_EQ(printed(fast), printed(walked)) << from << ".." << to;
            ASSERT_EQ(fast < limit, walked < limit) << from << ".." << to;
            ++tests;
        }
    }
    EXPECT_GT(ranges.indexedAnswers(), tests / 2);
    EXPECT_LT(ranges.walkedFallbacks(), tests / 20);
}

}  // namespace
}  // namespace orlek
