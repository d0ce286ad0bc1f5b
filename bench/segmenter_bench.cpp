// Segmenting strokes of 1,000 to 100,000 points of several shapes. The cost
// per point should stay flat as strokes grow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "stroke/Stroke.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"

namespace orlek {
namespace {

// An enumerator needs a case in gesture, or its motions stay empty and so does the stroke; it is
// measured once ORLEK_SEGMENT_BENCH names it too.
enum class Shape { straight, ell, zigzag, circle, scribble };

// Pointer positions of one gesture whose stroke holds at least `points` pixels.
std::vector<Point> gesture(Shape shape, std::int64_t points) {
    std::vector<Point> motions;
    const auto n = static_cast<std::int32_t>(points);
    switch (shape) {
        case Shape::straight:
            // The longer axis sets the pixel count, so the rise only adds a slope: 1,000 points
            // run from (0, 0) to (1001, 142).
            motions = {{0, 0}, {n + 1, n / 7}};
            break;
        case Shape::ell:
            motions = {{0, 0}, {0, n / 2 + 1}, {n / 2 + 1, n / 2 + 1}};
            break;
        case Shape::zigzag: {
            // Teeth 40 wide and 60 high: 60 pixels per flank.
            motions.push_back({0, 0});
            // Runs n / 60 + 2 times to cover the division's remainder: for 1,000 points, 18 flanks
            // of 60 pixels make 1,080.
            for (std::int32_t i = 0; i <= n / 60 + 1; ++i) {
                motions.push_back({40 * i + 20, i % 2 == 0 ? 60 : 0});
            }
            break;
        }
        case Shape::circle: {
            // A walk round a circle visits about 5.66 pixels per unit of radius.
            const double radius = points / 5.5 + 10;
            for (int degree = 0; degree <= 360; degree += 5) {
                const double a = degree * std::numbers::pi / 180.0;
                // Centring on (radius, radius) keeps the coordinates from going negative.
                motions.push_back({static_cast<std::int32_t>(radius + radius * std::cos(a)),
                                   static_cast<std::int32_t>(radius + radius * std::sin(a))});
            }
            break;
        }
        case Shape::scribble: {
            // The fixed seed repeats the same scribble from run to run, so timings stay
            // comparable.
            std::mt19937 random(7);
            std::uniform_int_distribution<std::int32_t> x(0, 799);
            std::uniform_int_distribution<std::int32_t> y(0, 599);
            Point last{400, 300};
            motions.push_back(last);
            std::int64_t total = 0;
            while (total <= points) {
                const Point next{x(random), y(random)};
                // A segment takes as many pixel steps as its longer axis: 30 across and 50 down
                // adds 50.
                total += std::max(std::abs(next.x - last.x), std::abs(next.y - last.y));
                motions.push_back(next);
                last = next;
            }
            break;
        }
    }
    return motions;
}

// The stroke the controller would record, cut to exactly `points` pixels.
Stroke makeStroke(Shape shape, std::int64_t points) {
    Stroke drawn;
    const std::vector<Point> motions = gesture(shape, points);
    for (std::size_t i = 1; i < motions.size(); ++i)
        drawn.appendSegment(motions[i - 1], motions[i]);
    Stroke stroke;
    // The gesture overshoots and the surplus is dropped here; a stroke that fell short would no
    // longer match the count perPoint works with.
    for (std::int64_t i = 0; i < points && i < drawn.count(); ++i) {
        stroke.append(drawn.points()[static_cast<std::size_t>(i)]);
    }
    return stroke;
}

// Must follow the timed loop, when the iteration count is final. The counter takes one iteration's
// points, since the library multiplies by the iterations, divides by the time and inverts: 1,000
// points over 10 iterations in 1 ms give 100 ns a point.
void perPoint(benchmark::State& state, std::int64_t points) {
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Segment(benchmark::State& state, Shape shape) {
    const Stroke stroke = makeStroke(shape, state.range(0));
    RecognizerParameters parameters;
    StrokeSegmenter segmenter(parameters);
    TraceSilencer quiet;
    std::size_t lines = 0;
    for (auto _ : state) {
        segmenter.segment(stroke);
        while (auto line = segmenter.nextLine()) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    // The count adds up over all iterations, so dividing gives the lines found per stroke.
    state.counters["lines"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
    perPoint(state, state.range(0));
}

// Baseline: only copying the points, which segment does first.
void BM_LoadPointsBaseline(benchmark::State& state) {
    // The same stroke as the scribble run of BM_Segment, so the two compare directly at equal
    // lengths.
    const Stroke stroke = makeStroke(Shape::scribble, state.range(0));
    for (auto _ : state) {
        const StrokePieces pieces(stroke);
        benchmark::DoNotOptimize(pieces.points().data());
    }
    perPoint(state, state.range(0));
}

// The argument serves as both the run's name and the enumerator; the lengths are 1,000, 10,000 and
// 100,000.
#define ORLEK_SEGMENT_BENCH(shape)                     \
    BENCHMARK_CAPTURE(BM_Segment, shape, Shape::shape) \
        ->RangeMultiplier(10)                          \
        ->Range(1000, 100000)                          \
        ->Unit(benchmark::kMicrosecond)

ORLEK_SEGMENT_BENCH(straight);
ORLEK_SEGMENT_BENCH(ell);
ORLEK_SEGMENT_BENCH(zigzag);
ORLEK_SEGMENT_BENCH(circle);
ORLEK_SEGMENT_BENCH(scribble);
BENCHMARK(BM_LoadPointsBaseline)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
