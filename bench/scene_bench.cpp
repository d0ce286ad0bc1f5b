// The scene's costs as the drawing grows: drawings of 100, 1,000 and 10,000
// lines made of random strokes (figures of joined strokes, and now and then
// a lone one-line stroke) through the real segmenter and scene. A small
// probe figure of the same shape is added last to every drawing; dragging
// it, revising it and deleting from it must cost the same whatever else the
// drawing holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "geometry/ConnectionConstraint.h"
#include "scene/Scene.h"
#include "stroke/Stroke.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"

namespace orlek {
namespace {

// Bytes the C heap has handed out and not taken back, chunk overhead included.
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Pixels between figures: far enough apart that strokes of one figure never
// reach another.
constexpr int cellSize = 1000;

struct BenchDrawing {
    RecognizerParameters parameters;
    StrokeSegmenter segmenter{parameters};
    Drawing drawing;
    const DrawingList<Line>& lines = drawing.lines();
    const DrawingList<Constraint>& constraints = drawing.constraints();
    Scene scene{drawing};
    Line* probe = nullptr;  // a line of the probe figure
    int probeEnd = 0;       // one of its joined endpoints
    std::size_t probeFigure = 0;

    // Draws a polyline as the controller would record it; returns the new lines.
    std::vector<Line*> draw(const std::vector<Point>& polyline) {
        Stroke stroke;
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
            stroke.appendSegment(polyline[i], polyline[i + 1]);
        }
        segmenter.segment(stroke);
        const std::size_t before = lines.size();
        while (std::unique_ptr<Line> line = segmenter.nextLine()) {
            drawing.renumber(*line);
            if (line->length() > 0.0) scene.addLine(std::move(line));
        }
        scene.addLine(nullptr);
        auto it = lines.end();
        for (std::size_t i = before; i < lines.size(); ++i) --it;
        std::vector<Line*> made;
        for (; it != lines.end(); ++it) made.push_back(*it);
        return made;
    }

    void erase(const std::vector<Line*>& made) {
        for (Line* line : made) scene.removeLine(line);
    }
};

Point polar(Point from, double degrees, double length) {
    const double radians = degrees * 3.14159265358979 / 180.0;
    return Point{from.x + static_cast<int>(std::lround(length * std::cos(radians))),
                 from.y + static_cast<int>(std::lround(length * std::sin(radians)))};
}

// A polyline of `segments` pieces with clear corners.
std::vector<Point> randomPolyline(std::mt19937& random, Point start, int segments) {
    std::uniform_real_distribution<double> length(40.0, 120.0);
    std::uniform_real_distribution<double> heading(0.0, 360.0);
    std::uniform_real_distribution<double> turn(70.0, 140.0);
    std::bernoulli_distribution left(0.5);
    std::vector<Point> points{start};
    double direction = heading(random);
    for (int i = 0; i < segments; ++i) {
        points.push_back(polar(points.back(), direction, length(random)));
        direction += left(random) ? turn(random) : -turn(random);
    }
    return points;
}

// One figure: a polyline, then a few strokes that start on its endpoints.
// Now and then a lone one-line stroke instead, which is compared with every
// line of the drawing.
void addFigure(BenchDrawing& drawing, std::mt19937& random, Point centre) {
    std::uniform_int_distribution<int> seedSegments(2, 4);
    std::uniform_int_distribution<int> joinedStrokes(0, 5);
    std::uniform_int_distribution<int> joinedSegments(1, 3);
    std::bernoulli_distribution lone(0.1);
    if (lone(random)) {
        drawing.draw(randomPolyline(random, centre, 1));
        return;
    }
    std::vector<Line*> figure = drawing.draw(randomPolyline(random, centre, seedSegments(random)));
    for (int k = joinedStrokes(random); k > 0 && !figure.empty(); --k) {
        std::uniform_int_distribution<std::size_t> pick(0, figure.size() - 1);
        Line* from = figure[pick(random)];
        const Point start = (random() & 1) ? from->p1() : from->p2();
        for (Line* line : drawing.draw(randomPolyline(random, start, joinedSegments(random)))) {
            figure.push_back(line);
        }
    }
}

// The probe: a closed square with a tail, the same in every drawing.
void addProbe(BenchDrawing& drawing, Point corner) {
    const Point c = corner;
    const std::vector<Line*> square = drawing.draw(
        {c, {c.x + 150, c.y}, {c.x + 150, c.y + 150}, {c.x, c.y + 150}, {c.x, c.y + 3}});
    Line* tailStart = square.empty() ? nullptr : square.front();
    if (tailStart)
        drawing.draw({tailStart->p2(), {tailStart->p2().x + 90, tailStart->p2().y - 60}});
    for (Line* line : square) {
        for (Constraint* c2 : line->constraints()) {
            if (c2->kind() == ConstraintKind::connection) {
                drawing.probe = line;
                drawing.probeEnd = c2->endpointOf(line);
                std::vector<Line*> figure;
                drawing.scene.collectJoined(figure, line);
                drawing.scene.clearVisitedMarks();
                drawing.scene.clearLineMarks();
                drawing.probeFigure = figure.size();
                return;
            }
        }
    }
}

BenchDrawing& drawingOf(std::int64_t lineCount) {
    static std::map<std::int64_t, std::unique_ptr<BenchDrawing>> drawings;
    auto& slot = drawings[lineCount];
    if (slot) return *slot;
    TraceSilencer silence;
    slot = std::make_unique<BenchDrawing>();
    BenchDrawing& drawing = *slot;
    std::mt19937 random(20240611);
    const int columns = std::max(1, static_cast<int>(std::sqrt(lineCount / 8.0)));
    int figure = 0;
    while (static_cast<std::int64_t>(drawing.lines.size()) < lineCount) {
        const Point centre{(figure % columns) * cellSize, (figure / columns) * cellSize};
        addFigure(drawing, random, centre);
        ++figure;
    }
    addProbe(drawing, Point{-cellSize, -cellSize});
    return drawing;
}

void describe(benchmark::State& state, const BenchDrawing& drawing) {
    state.counters["lines"] = static_cast<double>(drawing.lines.size());
    state.counters["constraints"] = static_cast<double>(drawing.constraints.size());
    state.counters["figure"] = static_cast<double>(drawing.probeFigure);
}

// A one-line stroke starting on the probe's joint: compared with its figure.
void BM_AddJoinedStroke(benchmark::State& state) {
    BenchDrawing& drawing = drawingOf(state.range(0));
    TraceSilencer silence;
    const Point start = *drawing.probe->endpoint(drawing.probeEnd);
    const std::vector<Point> stroke{start, {start.x - 70, start.y - 80}};
    for (auto _ : state) {
        const std::vector<Line*> made = drawing.draw(stroke);
        state.PauseTiming();
        drawing.erase(made);
        state.ResumeTiming();
    }
    describe(state, drawing);
}

// Baseline: the look for a line the stroke touches, through the whole
// drawing, which every stroke needs before anything else.
void BM_LookForTouchedLine(benchmark::State& state) {
    BenchDrawing& drawing = drawingOf(state.range(0));
    Line probe({-3 * cellSize, 0}, {-3 * cellSize + 37, 71});
    for (auto _ : state) benchmark::DoNotOptimize(drawing.scene.findConnectedLine(&probe, 10.0));
    describe(state, drawing);
}

// A one-line stroke touching nothing: compared with every line of the drawing.
void BM_AddLoneStroke(benchmark::State& state) {
    BenchDrawing& drawing = drawingOf(state.range(0));
    TraceSilencer silence;
    const std::vector<Point> stroke{{-3 * cellSize, 0}, {-3 * cellSize + 37, 71}};
    for (auto _ : state) {
        const std::vector<Line*> made = drawing.draw(stroke);
        state.PauseTiming();
        drawing.erase(made);
        state.ResumeTiming();
    }
    describe(state, drawing);
}

void BM_DragFigure(benchmark::State& state) {
    BenchDrawing& drawing = drawingOf(state.range(0));
    int step = 0;
    for (auto _ : state) {
        drawing.scene.dragLine(drawing.probe, Point{(step++ & 1) ? -1 : 1, 0});
    }
    describe(state, drawing);
}

// Baseline: the same drag step clearing the visited mark of every
// constraint of the drawing instead of those the walk set.
void BM_DragFigureClearingAll(benchmark::State& state) {
    BenchDrawing& drawing = drawingOf(state.range(0));
    int step = 0;
    for (auto _ : state) {
        drawing.scene.translateJoined(drawing.probe, Point{(step++ & 1) ? -1 : 1, 0});
        drawing.scene.clearVisitedMarks();
    }
    describe(state, drawing);
}

void BM_DragEndpoint(benchmark::State& state) {
    BenchDrawing& drawing = drawingOf(state.range(0));
    int step = 0;
    for (auto _ : state) {
        drawing.scene.dragEndpoint(drawing.probe, drawing.probeEnd,
                                   Point{(step++ & 1) ? -1 : 1, 0});
    }
    TraceSilencer silence;
    drawing.scene.reviseAfterDrag();
    describe(state, drawing);
}

void BM_ReviseAfterDrag(benchmark::State& state) {
    BenchDrawing& drawing = drawingOf(state.range(0));
    TraceSilencer silence;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        drawing.scene.dragEndpoint(drawing.probe, drawing.probeEnd,
                                   Point{(step++ & 1) ? -3 : 3, 2});
        state.ResumeTiming();
        drawing.scene.reviseAfterDrag();
    }
    describe(state, drawing);
}

// Deleting a line joined to the probe figure, with its constraints.
void BM_DeleteLine(benchmark::State& state) {
    BenchDrawing& drawing = drawingOf(state.range(0));
    TraceSilencer silence;
    const Point start = *drawing.probe->endpoint(drawing.probeEnd);
    const std::vector<Point> stroke{start, {start.x - 70, start.y - 80}};
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<Line*> made = drawing.draw(stroke);
        state.ResumeTiming();
        drawing.erase(made);
    }
    describe(state, drawing);
}

// Heap bytes of the drawing, split into lines and constraints: lines alone
// are measured first, then the constraints the scene adds to them.
void BM_Memory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TraceSilencer silence;
        const std::size_t empty = heapInUse();
        Drawing drawing;
        Scene scene(drawing);
        const std::int64_t count = state.range(0);
        for (std::int64_t i = 0; i < count; ++i) {
            drawing.addLine(drawing.makeLine({0, static_cast<int>(i)}, {50, static_cast<int>(i)}));
        }
        const std::size_t withLines = heapInUse();
        Line* previous = nullptr;
        for (Line* line : drawing.lines()) {
            if (previous) {
                scene.registerConstraint(std::make_unique<ConnectionConstraint>(previous, line, 1));
            }
            previous = line;
        }
        const std::size_t withConstraints = heapInUse();
        state.counters["bytes_per_line"] =
            static_cast<double>(withLines - empty) / static_cast<double>(count);
        state.counters["bytes_per_constraint"] =
            static_cast<double>(withConstraints - withLines) / static_cast<double>(count - 1);
        state.ResumeTiming();
    }
}

// The drawing's own bytes, per line and constraint it holds.
void BM_DrawingMemory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = heapInUse();
        auto drawing = std::make_unique<BenchDrawing>();
        {
            TraceSilencer silence;
            std::mt19937 random(20240611);
            const std::int64_t lineCount = state.range(0);
            const int columns = std::max(1, static_cast<int>(std::sqrt(lineCount / 8.0)));
            for (int figure = 0; static_cast<std::int64_t>(drawing->lines.size()) < lineCount;
                 ++figure) {
                addFigure(*drawing, random,
                          Point{(figure % columns) * cellSize, (figure / columns) * cellSize});
            }
        }
        const std::size_t bytes = heapInUse() - before;
        state.counters["bytes"] = static_cast<double>(bytes);
        state.counters["lines"] = static_cast<double>(drawing->lines.size());
        state.counters["constraints"] = static_cast<double>(drawing->constraints.size());
        drawing.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_AddJoinedStroke)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookForTouchedLine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddLoneStroke)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFigure)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFigureClearingAll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragEndpoint)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReviseAfterDrag)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteLine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingMemory)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
