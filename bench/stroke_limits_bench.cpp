// What one long stroke costs from press to release, with the stroke limits
// lifted and with the defaults side by side: the strokes of
// bench/stroke_scripts.py (a random scribble over the canvas, a spiral going
// out and in, a zigzag at the default tolerances and a dense hatch at split
// 0 / merge 0). With the limits lifted the cost grows with the stroke without
// bound; with the defaults it stops where the stroke is refused. The
// counters say how many lines and constraints the stroke left and whether it
// was refused.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

namespace orlek {
namespace {

std::vector<Point> scribble(std::int64_t count) {
    std::mt19937 random(1);
    std::uniform_int_distribution<std::int32_t> x(0, 799);
    std::uniform_int_distribution<std::int32_t> y(0, 599);
    std::vector<Point> points;
    for (std::int64_t i = 0; i < count; ++i) points.push_back({x(random), y(random)});
    return points;
}

// Out from the middle and back in again and again, turns 5 px apart, about
// 3 px a motion.
std::vector<Point> spiral(std::int64_t count) {
    std::vector<Point> points;
    double angle = 0.0;
    bool outwards = true;
    for (std::int64_t i = 0; i < count; ++i) {
        const double radius = 20.0 + 5.0 * angle / (2.0 * std::numbers::pi);
        angle += outwards ? 3.0 / radius : -3.0 / radius;
        if (radius > 280.0) {
            outwards = false;
        } else if (angle <= 0.0) {
            outwards = true;
        }
        points.push_back({400 + static_cast<std::int32_t>(std::lround(radius * std::cos(angle))),
                          300 + static_cast<std::int32_t>(std::lround(radius * std::sin(angle)))});
    }
    return points;
}

// 20-pixel teeth 8 px apart, wrapped into rows on the canvas.
std::vector<Point> zigzag(std::int64_t count) {
    std::vector<Point> points;
    for (std::int64_t i = 0; i < count; ++i) {
        const auto row = static_cast<std::int32_t>(i / 90);
        const auto column = static_cast<std::int32_t>(i % 90);
        points.push_back({20 + 8 * column, 30 + 30 * (row % 18) + (i % 2 != 0 ? 0 : 20)});
    }
    return points;
}

// Rows 3 px apart, each a motion 6 px across and 3 px down, in columns 2 px
// apart down the canvas: about 7 px a motion.
std::vector<Point> hatch(std::int64_t count) {
    std::vector<Point> points;
    std::int32_t x0 = 20;
    std::int32_t y = 20;
    for (std::int64_t i = 0; i < count; ++i) {
        points.push_back({x0 + 6 * static_cast<std::int32_t>(i % 2), y});
        y += 3;
        if (y > 580) {
            y = 20;
            x0 += 2;
        }
    }
    return points;
}

constexpr StrokeLimits lifted{std::numeric_limits<std::uint32_t>::max(),
                              std::numeric_limits<std::size_t>::max(),
                              std::numeric_limits<std::size_t>::max()};

using Generator = std::vector<Point> (*)(std::int64_t);

void BM_Stroke(benchmark::State& state, Generator make, StrokeLimits limits, float split,
               float merge) {
    TraceSilencer quiet;
    const std::vector<Point> points = make(state.range(0));
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    controller.setStrokeLimits(limits);
    controller.parameters().splitTolerance = split;
    controller.parameters().mergeTolerance = merge;
    double lines = 0;
    double constraints = 0;
    double refused = 0;
    for (auto _ : state) {
        controller.leftPress(points.front());
        for (std::size_t i = 1; i + 1 < points.size(); ++i) controller.motion(points[i]);
        controller.leftRelease(points.back());
        lines = static_cast<double>(controller.drawing().lines().size());
        constraints = static_cast<double>(controller.drawing().constraints().size());
        refused = controller.takeNotice().empty() ? 0 : 1;
        state.PauseTiming();
        controller.clearScreen();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["constraints"] = constraints;
    state.counters["refused"] = refused;
}

const StrokeLimits defaults{};

BENCHMARK_CAPTURE(BM_Stroke, zigzag_lifted, zigzag, lifted, 6.0f, 1.0f)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, zigzag_defaults, zigzag, defaults, 6.0f, 1.0f)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, hatch_split0_merge0_lifted, hatch, lifted, 0.0f, 0.0f)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, hatch_split0_merge0_defaults, hatch, defaults, 0.0f, 0.0f)
    ->Arg(1000)
    ->Arg(4300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, spiral_lifted, spiral, lifted, 6.0f, 1.0f)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, spiral_defaults, spiral, defaults, 6.0f, 1.0f)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, scribble_lifted, scribble, lifted, 6.0f, 1.0f)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stroke, scribble_defaults, scribble, defaults, 6.0f, 1.0f)
    ->Arg(1000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
