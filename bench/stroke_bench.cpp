// Recording a stroke: the cost per point must not grow with its length.
// Each iteration records a new stroke, so once its storage reaches 128 KiB
// (10,000 points) it comes fresh from the system and first-touch page faults join the
// figure; GLIBC_TUNABLES=glibc.malloc.mmap_threshold=4294967295:
// glibc.malloc.trim_threshold=4294967295 keeps freed memory for reuse and
// shows the stroke's own cost.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "stroke/Stroke.h"

namespace orlek {
namespace {

void perPoint(benchmark::State& state, std::int64_t points) {
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StrokeAppend(benchmark::State& state) {
    const auto points = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        Stroke stroke;
        for (std::int32_t i = 0; i < points; ++i) stroke.append({i % 800, i % 600});
        benchmark::DoNotOptimize(stroke.points().data());
    }
    perPoint(state, points);
}

// Motions of ten pixels each, zigzagging, as a pointer reports them.
void BM_StrokeAppendSegment(benchmark::State& state) {
    const auto points = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        Stroke stroke;
        Point previous{0, 0};
        for (std::int32_t i = 0; i < points / 10; ++i) {
            const Point current{previous.x + 10, (i % 2) * 7};
            stroke.appendSegment(previous, current);
            previous = current;
        }
        benchmark::DoNotOptimize(stroke.points().data());
    }
    perPoint(state, points);
}

BENCHMARK(BM_StrokeAppend)->Arg(1000)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeAppendSegment)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
