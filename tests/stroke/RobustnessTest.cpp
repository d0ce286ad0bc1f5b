// Strokes far off the canvas and any tolerance: no overflow, no hang.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <limits>
#include <random>

#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"
#include "tests/harness/SegmenterSupport.h"

namespace orlek {
namespace {

using test::drawnStroke;
using test::LineEnds;
using test::strokeOf;
using test::takeLines;

constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

TEST(SegmenterRobustness, FitsStrokesSpanningTheWholeCoordinateRange) {
    // firstTrace is compared with the first trace line alone, while lines must match in full, in
    // number and in order.
    struct Case {
        const char* name;
        Stroke stroke;
        const char* firstTrace;
        std::vector<LineEnds> lines;
    };
    const Case cases[] = {
        // Sums of squares near 2^63 per point: beyond 64 bits at once.
        {"row across the range",
         strokeOf({{lowest, 5}, {highest, 5}, {highest, 5}}),
         "y=0*x+0",
         // 2147483647.5 clamps to the int32 maximum; -2147483647.5 truncates.
         {{{highest, 5}, {-2147483647, 5}}}},
        {"column at the lowest x",
         strokeOf({{lowest, lowest}, {lowest, highest}}),
         "Navpicna crta :)",
         {{{lowest, lowest}, {lowest, highest}}}},
        // A diagonal retraced a hundred times: 200,000 points, whose sums
        // leave 32 bits far behind.
        {"long retraced diagonal",
         [] {
             // Each of the 100 rounds goes out and back, and the closing (0, 0) completes the last
             // way back, so 200 legs of 1000 points each give the 200,000. A leg leaves out its
             // own end, but the way back starts on (1000, 1000), so the box still runs from 0 to
             // 1000 on both axes.
             std::vector<Point> motions;
             for (int i = 0; i < 100; ++i) {
                 motions.push_back({0, 0});
                 motions.push_back({1000, 1000});
             }
             motions.push_back({0, 0});
             return drawnStroke(motions);
         }(),
         "y=1*x+0",
         {{{999, 1000}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecognizerParameters parameters;
        StrokeSegmenter segmenter(parameters);
        TraceCapture capture;
        segmenter.segment(c.stroke);
        // front() on an empty vector is undefined, so an empty trace has to end the test here.
        ASSERT_FALSE(capture.lines().empty());
        EXPECT_EQ(capture.lines().front(), c.firstTrace);
        const std::vector<LineEnds> lines = takeLines(segmenter);
        EXPECT_EQ(lines, c.lines);
    }
}

// Runs segment in the background and fails, rather than hangs, when it does
// not come back.
void expectSegmentEnds(const RecognizerParameters& parameters, const Stroke& stroke) {
    // The worker uses the caller's parameters and stroke by reference. That holds because this
    // function leaves only after get() or by ending the process. Taking the lines runs in the
    // worker too, so the time limit covers it.
    auto done = std::async(std::launch::async, [&] {
        StrokeSegmenter segmenter(parameters);
        segmenter.segment(stroke);
        return takeLines(segmenter).size();
    });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "segment did not finish";
        // Returning would not help: the destructor of a future from std::async waits for its task,
        // so the test would hang there. _Exit runs no destructors and ends the whole test program
        // with status 1, so later tests do not run.
        std::_Exit(1);  // the worker cannot be stopped
    }
    // get() rethrows what the worker threw, so an exception in segment also fails the test.
    done.get();
}

TEST(SegmenterRobustness, EndsForEveryToleranceOnCanvasStrokes) {
    // The last motion never leaves its pixel, so its stroke has no points.
    const std::vector<std::vector<Point>> motions = {
        {{100, 100}, {100, 200}, {200, 200}},
        {{100, 100}, {300, 100}, {500, 135}},
        {{100, 300}, {200, 100}, {300, 300}},
        {{0, 0}, {40, 3}, {80, 0}, {120, 5}, {160, 0}, {161, 90}, {20, 91}, {20, 20}},
        {{50, 50}, {50, 50}},
    };
    TraceSilencer quiet;
    for (const auto& m : motions) {
        // Both ranges start at 0. With 11 split and 6 merge values on 5 strokes this makes 330
        // runs, each with its own time limit.
        for (int split = 0; split <= 10; ++split) {
            for (int merge = 0; merge <= 5; ++merge) {
                SCOPED_TRACE(testing::Message() << "split " << split << " merge " << merge);
                RecognizerParameters parameters;
                parameters.splitTolerance = static_cast<float>(split);
                parameters.mergeTolerance = static_cast<float>(merge);
                expectSegmentEnds(parameters, drawnStroke(m));
            }
        }
    }
}

TEST(SegmenterRobustness, EndsOnArbitraryPointsAnywhereInInt32) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::int32_t> anywhere(lowest, highest);
    std::uniform_int_distribution<std::int32_t> near(-3, 3);
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> tolerance(0, 10);
    TraceSilencer quiet;
    for (int round = 0; round < 300; ++round) {
        Stroke stroke;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            // Mostly wild points, some repeats and near neighbours.
            if (i > 0 && random() % 3 == 0) {
                // A point was already appended when i > 0, so pointAt is not null here.
                const Point& last = *stroke.pointAt(stroke.count() - 1);
                stroke.append(last + Point{near(random), near(random)});
            } else {
                stroke.append({anywhere(random), anywhere(random)});
            }
        }
        RecognizerParameters parameters;
        parameters.splitTolerance = static_cast<float>(tolerance(random));
        // The division is done on integers, so 0 to 10 becomes 0 to 5, and 7 gives 3, not 3.5.
        parameters.mergeTolerance = static_cast<float>(tolerance(random) / 2);
        expectSegmentEnds(parameters, stroke);
    }
}

}  // namespace
}  // namespace orlek
