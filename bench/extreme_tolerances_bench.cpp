// Long strokes at the tuner's extreme settings. The sliders reach split and
// merge tolerances of 0, where a stroke is cut into pieces of a few pixels,
// and the scene relates the lines of one stroke pair by pair: the relations,
// and the time of the release, grow with the square of the stroke's length.
// Side by side: the same strokes with the default tolerances.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "stroke/Stroke.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"

namespace orlek {
namespace {

struct Tolerances {
    float split;
    float merge;
};
constexpr Tolerances defaults{6.0f, 1.0f};
constexpr Tolerances zero{0.0f, 0.0f};
constexpr Tolerances splitZeroMergeOne{0.0f, 1.0f};

// A zigzag of 20-pixel teeth drawn by a pointer: about `pixels` stroke pixels.
std::vector<Point> zigzag(std::int64_t pixels) {
    std::vector<Point> motions{{20, 300}};
    for (std::int32_t i = 1; i <= pixels / 20; ++i)
        motions.push_back({20 + 8 * i, i % 2 ? 280 : 300});
    return motions;
}

// An Archimedean spiral of `count` pointer positions, 33 turns out from
// (400, 300) with the turns 5 pixels apart; at the default tolerances each
// turn becomes several lines.
std::vector<Point> spiral(std::int64_t count) {
    constexpr double turns = 33.0;
    std::vector<Point> motions;
    for (std::int64_t i = 0; i < count; ++i) {
        const double angle =
            2.0 * std::numbers::pi * turns * static_cast<double>(i) / static_cast<double>(count);
        const double radius = 20.0 + 5.0 * angle / (2.0 * std::numbers::pi);
        motions.push_back({400 + static_cast<std::int32_t>(std::lround(radius * std::cos(angle))),
                           300 + static_cast<std::int32_t>(std::lround(radius * std::sin(angle)))});
    }
    return motions;
}

// One stroke from press to release through the controller: segmentation,
// recognition, beautification and the repaint, then Clear screen.
void releaseStroke(benchmark::State& state, Tolerances tolerances,
                   const std::vector<Point>& motions) {
    TraceSilencer quiet;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    controller.parameters().splitTolerance = tolerances.split;
    controller.parameters().mergeTolerance = tolerances.merge;
    double lines = 0;
    double constraints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        controller.leftPress(motions.front());
        for (std::size_t i = 1; i + 1 < motions.size(); ++i) controller.motion(motions[i]);
        state.ResumeTiming();
        controller.leftRelease(motions.back());
        state.PauseTiming();
        lines = static_cast<double>(controller.drawing().lines().size());
        constraints = static_cast<double>(controller.drawing().constraints().size());
        controller.clearScreen();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["constraints"] = constraints;
}

// A V of two long slanted sides drawn in two motions: about `pixels` stroke
// pixels along digital straight lines, where at split tolerance 0 every cut
// of a side falls near the start of what is left of it.
std::vector<Point> vee(std::int64_t pixels) {
    const auto half = static_cast<std::int32_t>(pixels / 2);
    return {{100, 100}, {100 + half, 100 + half / 3}, {100, 100 + 2 * (half / 3)}};
}

void BM_VeeRelease(benchmark::State& state, Tolerances tolerances) {
    releaseStroke(state, tolerances, vee(state.range(0)));
}

void BM_ZigzagRelease(benchmark::State& state, Tolerances tolerances) {
    releaseStroke(state, tolerances, zigzag(state.range(0)));
}

void BM_SpiralRelease(benchmark::State& state, Tolerances tolerances) {
    releaseStroke(state, tolerances, spiral(state.range(0)));
}

// The segmenter alone on a long slanted run: at split tolerance 0 every
// step of the digital line is a corner, and the merge phase refits ever
// longer ranges.
void BM_SlantedSegment(benchmark::State& state, Tolerances tolerances) {
    TraceSilencer quiet;
    RecognizerParameters parameters;
    parameters.straightTolerance = 0.0f;  // force the corner search
    parameters.splitTolerance = tolerances.split;
    parameters.mergeTolerance = 4.0f;
    StrokeSegmenter segmenter(parameters);
    const auto n = static_cast<std::int32_t>(state.range(0));
    Stroke stroke;
    stroke.appendSegment({0, 0}, {n, n / 3});
    stroke.appendSegment({n, n / 3}, {n, n / 3 + 50});
    double lines = 0;
    for (auto _ : state) {
        segmenter.segment(stroke);
        lines = 0;
        while (segmenter.nextLine()) ++lines;
    }
    state.counters["lines"] = lines;
}

BENCHMARK_CAPTURE(BM_ZigzagRelease, defaults, defaults)
    ->DenseRange(1000, 8000, 1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZigzagRelease, split0_merge0, zero)
    ->DenseRange(1000, 8000, 1000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VeeRelease, split0_merge0, zero)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VeeRelease, split0_merge1, splitZeroMergeOne)
    ->Arg(30000)
    ->Arg(60000)
    ->Arg(120000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpiralRelease, defaults, defaults)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpiralRelease, split0_merge0, zero)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SlantedSegment, defaults, defaults)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SlantedSegment, split0, zero)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
