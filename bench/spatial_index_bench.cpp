// Picking a line at a press and finding what lies in a repaint region, in
// drawings of 1,000 and 10,000 scattered lines: the drawing's grid side by
// side with a look at every line, as picking was done before.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geometry/Drawing.h"

namespace orlek {
namespace {

// Lines of 20 to 120 pixels scattered over a 4,000-pixel square canvas.
void scatter(Drawing& drawing, std::int64_t count) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> place(0, 3999);
    std::uniform_int_distribution<std::int32_t> reach(-120, 120);
    for (std::int64_t i = 0; i < count; ++i) {
        const Point a{place(random), place(random)};
        drawing.addLine(drawing.makeLine(a, {a.x + reach(random), a.y + reach(random)}));
    }
}

// Presses on the middles of lines spread through the drawing, and on
// empty places between them.
std::vector<Point> presses(const Drawing& drawing) {
    std::vector<Point> points;
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> place(0, 3999);
    int i = 0;
    for (const Line* line : drawing.lines()) {
        if (++i % 7 == 0) points.push_back(line->midpoint());
        if (i % 11 == 0) points.push_back({place(random), place(random)});
    }
    return points;
}

void BM_PickByScan(benchmark::State& state) {
    Drawing drawing;
    scatter(drawing, state.range(0));
    const std::vector<Point> points = presses(drawing);
    std::size_t next = 0;
    for (auto _ : state) {
        const Point p = points[next++ % points.size()];
        Line* found = nullptr;
        for (Line* line : drawing.lines()) {
            if (line->isNear(p)) {
                found = line;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

void BM_PickByIndex(benchmark::State& state) {
    Drawing drawing;
    scatter(drawing, state.range(0));
    const std::vector<Point> points = presses(drawing);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawing.firstLineNear(points[next++ % points.size()]));
    }
}

// The lines whose footprint meets a 100-pixel square.
void BM_RegionByScan(benchmark::State& state) {
    Drawing drawing;
    scatter(drawing, state.range(0));
    const std::vector<Point> points = presses(drawing);
    std::size_t next = 0;
    std::vector<Line*> found;
    for (auto _ : state) {
        const Point p = points[next++ % points.size()];
        const PixelBox box{p.x - 50, p.y - 50, p.x + 50, p.y + 50};
        found.clear();
        for (Line* line : drawing.lines()) {
            if (SpatialIndex::footprintBox(*line).intersects(box)) found.push_back(line);
        }
        benchmark::DoNotOptimize(found.data());
    }
}

void BM_RegionByIndex(benchmark::State& state) {
    Drawing drawing;
    scatter(drawing, state.range(0));
    const std::vector<Point> points = presses(drawing);
    std::size_t next = 0;
    for (auto _ : state) {
        const Point p = points[next++ % points.size()];
        benchmark::DoNotOptimize(drawing.linesIn({p.x - 50, p.y - 50, p.x + 50, p.y + 50}));
    }
}

// Moving one line, as each step of a drag does: the grid lists it anew.
void BM_MoveIndexedLine(benchmark::State& state) {
    Drawing drawing;
    scatter(drawing, state.range(0));
    Line* line = drawing.lines().front();
    bool away = false;
    for (auto _ : state) {
        away = !away;
        line->translate(away ? Point{3, 2} : Point{-3, -2});
    }
}

BENCHMARK(BM_PickByScan)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PickByIndex)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RegionByScan)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RegionByIndex)->Arg(1000)->Arg(10000);
BENCHMARK(BM_MoveIndexedLine)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
