// The merge phase answers its tests from prefix sums and an index instead of
// walking every range. Here it is checked against the phase run step by step
// through the public operations, a scan and a walk for every test, on random
// strokes and tolerances: the same trace, line for line, and the same
// corners.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>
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

// Strokes whose merge runs go on for thousands of pixels: long digital
// straight lines at rational slopes, whose pixels lie in a few rows along
// the fitted line; Archimedean spirals; and small scribbles.
enum class LongShape { digitalRuns, spiral, scribble };

std::vector<Point> longPositions(LongShape shape, std::mt19937& random) {
    std::vector<Point> result;
    switch (shape) {
        case LongShape::digitalRuns: {
            // Slopes of small denominators, steep ones and none at all.
            static constexpr std::int32_t rises[][2] = {{1, 3}, {1, 2},  {2, 5},  {-3, 8},
                                                        {7, 3}, {0, 1},  {1, 1},  {-5, 7},
                                                        {3, 1}, {1, 40}, {11, 13}};
            std::uniform_int_distribution<std::size_t> pick(0, std::size(rises) - 1);
            std::uniform_int_distribution<std::int32_t> steps(40, 500);
            std::uniform_int_distribution<int> runs(1, 3);
            Point p{std::uniform_int_distribution<std::int32_t>(-800, 800)(random), 300};
            result.push_back(p);
            for (int run = runs(random); run > 0; --run) {
                const auto& rise = rises[pick(random)];
                const std::int32_t step =
                    steps(random) / std::max(rise[0] < 0 ? -rise[0] : rise[0], rise[1]);
                const std::int32_t sign = run % 2 ? 1 : -1;
                p = {p.x + sign * rise[1] * step, p.y + rise[0] * step};
                result.push_back(p);
            }
            break;
        }
        case LongShape::spiral: {
            const double turns = std::uniform_real_distribution<double>(1.0, 6.0)(random);
            const int count = std::uniform_int_distribution<int>(100, 600)(random);
            for (int i = 0; i < count; ++i) {
                const double angle = 2.0 * std::numbers::pi * turns * i / count;
                const double radius = 20.0 + 5.0 * angle;
                result.push_back(
                    {400 + static_cast<std::int32_t>(std::lround(radius * std::cos(angle))),
                     300 + static_cast<std::int32_t>(std::lround(radius * std::sin(angle)))});
            }
            break;
        }
        case LongShape::scribble: {
            std::uniform_int_distribution<std::int32_t> coordinate(0, 40);
            for (int i = std::uniform_int_distribution<int>(5, 30)(random); i > 0; --i) {
                result.push_back({coordinate(random), coordinate(random)});
            }
            break;
        }
    }
    return result;
}

TEST(MergePhase, AgreesWithTheStepByStepPhaseOnLongRunsAtEveryTolerance) {
    std::mt19937 random(1612);
    // Quarter pixels from 0 to 10 for the split, eighths from 0 to 5 for the
    // merge, with both ends of both sliders among them.
    std::uniform_int_distribution<int> split(0, 40);
    std::uniform_int_distribution<int> merge(0, 40);
    const LongShape shapes[] = {LongShape::digitalRuns, LongShape::digitalRuns, LongShape::spiral,
                                LongShape::scribble};
    MergeAnswerCounts counts;
    int latticeRounds = 0;
    for (int round = 0; round < 160; ++round) {
        const LongShape shape = shapes[round % 4];
        const Stroke stroke = drawnStroke(longPositions(shape, random));
        RecognizerParameters parameters;
        parameters.straightTolerance = 0.0f;
        parameters.splitTolerance = round % 3 == 0    ? 0.0f
                                    : round % 17 == 1 ? 10.0f
                                                      : static_cast<float>(split(random)) / 4.0f;
        parameters.mergeTolerance = round % 5 == 0   ? 0.0f
                                    : round % 7 == 1 ? 5.0f
                                                     : static_cast<float>(merge(random)) / 8.0f;
        const StrokePieces pieces(stroke);
        CornerList corners;
        {
            TraceSilencer quiet;
            corners = splitStepByStep(pieces, parameters.splitTolerance);
        }
        CornerList expected = corners;
        CornerList actual = corners;

        TraceCapture trace;
        mergeStepByStep(pieces, expected, parameters.mergeTolerance);
        const std::vector<std::string> expectedLines = trace.lines();
        trace.clear();
        const std::size_t before = counts.byLattice;
        mergePieces(pieces, actual, parameters.mergeTolerance, &counts);
        ASSERT_EQ(trace.lines(), expectedLines)
            << "round " << round << " split " << parameters.splitTolerance << " merge "
            << parameters.mergeTolerance;
        ASSERT_EQ(describe(actual), describe(expected)) << "round " << round;
        if (counts.byLattice > before) ++latticeRounds;
    }
    // The lattice groups answered a good share of the long runs' tests, and
    // rounding rarely left an index's answer too close to call.
    EXPECT_GT(latticeRounds, 20);
    EXPECT_GT(counts.byLattice, counts.indexed / 4);
    EXPECT_LT(counts.fallbacks, counts.indexed / 20);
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

// Growing ranges of digital straight lines against their own least-squares
// lines, as the merge test fits them: each mean prints as the walk's and
// falls on the same side of the tolerance, and nearly all come from an
// index: from the lattice groups where a row of pixels runs along the line
// (an odd denominator), which sorting by residual cannot answer.
TEST(MergeRanges, DigitalLinesAnswerFromTheLatticeGroupsAsTheWalkDoes) {
    struct Case {
        Point from, to;
        bool byLattice;
    };
    const Case cases[] = {
        {{0, 0}, {3000, 1000}, true},    {{100, 100}, {2100, -700}, true},
        {{0, 0}, {900, 2100}, true},     {{-500, 40}, {1500, 1040}, false},
        {{50, 300}, {4050, 400}, false}, {{0, 0}, {2600, 2200}, false},
    };
    std::mt19937 random(16);
    std::uniform_int_distribution<std::size_t> growth(1, 6);
    std::uniform_real_distribution<double> tolerance(0.0, 0.6);
    for (const Case& c : cases) {
        const std::vector<Point> points = drawnStroke({c.from, c.to}).points();
        MergeRanges ranges(points, 400, 300, 5000);
        std::size_t tests = 0;
        for (std::size_t to = 8; to <= points.size(); to += growth(random)) {
            const LeastSquaresSums sums = ranges.sums(0, to);
            if (sums.allShareOneX()) continue;
            const double m = static_cast<double>(sums.slopeNumerator()) /
                             static_cast<double>(sums.slopeDenominator());
            const double b = (static_cast<double>(sums.sumY) - m * static_cast<double>(sums.sumX)) /
                             static_cast<double>(sums.count);
            const double norm = std::sqrt(m * m + 1.0);
            const double limit = tolerance(random);
            const double fast = ranges.meanDistance(0, to, m, b, norm, limit);
            const double walked = ranges.walkedMeanDistance(0, to, m, b, norm);
            ASSERT_EQ(printed(fast), printed(walked)) << c.to.x << "," << c.to.y << " to " << to;
            ASSERT_EQ(fast < limit, walked < limit) << c.to.x << "," << c.to.y << " to " << to;
            ++tests;
        }
        EXPECT_GT(ranges.indexedAnswers(), tests / 2) << c.to.x << "," << c.to.y;
        if (c.byLattice) {
            EXPECT_GT(ranges.latticeAnswers(), tests / 2) << c.to.x << "," << c.to.y;
        }
        EXPECT_LT(ranges.walkedFallbacks(), tests / 50 + 1) << c.to.x << "," << c.to.y;
    }
}

}  // namespace
}  // namespace orlek
