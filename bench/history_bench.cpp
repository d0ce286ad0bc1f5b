// Undo and redo at 1,000 and 10,000 lines: a step that moved one line must
// cost the same whatever the drawing holds, in time and in memory; taking back
// Clear screen puts every line back and grows with the drawing. The goal is
// under 16 ms for any step at 10,000 lines.
#include <benchmark/benchmark.h>

#include "geometry/Drawing.h"
#include "history/UndoHistory.h"

namespace orlek {
namespace {

// Squares of four joined lines, each side straight and of equal length to the
// next: about two constraints a line, as a real sketch has.
void fillSquares(Drawing& drawing, int lines) {
    for (int k = 0; k < lines / 4; ++k) {
        const int x = 30 * (k % 100);
        const int y = 30 * (k / 100);
        const Point corners[] = {{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}};
        Line* sides[4];
        for (int i = 0; i < 4; ++i) {
            sides[i] = drawing.addLine(drawing.makeLine(corners[i], corners[(i + 1) % 4]));
            drawing.addConstraint(
                makeConstraint(i % 2 ? ConstraintKind::vertical : ConstraintKind::horizontal,
                               sides[i], nullptr, 0));
        }
        for (int i = 0; i < 4; ++i) {
            drawing.addConstraint(
                makeConstraint(ConstraintKind::connection, sides[i], sides[(i + 1) % 4], 3));
        }
    }
}

Line* middleLine(const Drawing& drawing) {
    auto it = drawing.lines().begin();
    std::advance(it, static_cast<long>(drawing.lines().size() / 2));
    return *it;
}

// One undo and one redo of a step that moved one line.
void BM_UndoRedoOneLineMoved(benchmark::State& state) {
    Drawing drawing;
    fillSquares(drawing, static_cast<int>(state.range(0)));
    UndoHistory history(drawing);
    middleLine(drawing)->translate({5, 5});
    history.record();
    for (auto _ : state) {
        history.undo();
        history.redo();
    }
    state.counters["bytesPerStep"] = static_cast<double>(history.memoryBytes());
    state.counters["msPerStep"] =
        benchmark::Counter(2e-3 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedoOneLineMoved)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One undo and one redo of Clear screen: every line and constraint goes back.
void BM_UndoRedoClearScreen(benchmark::State& state) {
    Drawing drawing;
    fillSquares(drawing, static_cast<int>(state.range(0)));
    UndoHistory history(drawing);
    drawing.clear();
    history.record();
    for (auto _ : state) {
        history.undo();
        history.redo();
    }
    state.counters["bytesPerStep"] = static_cast<double>(history.memoryBytes());
    state.counters["msPerStep"] =
        benchmark::Counter(2e-3 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedoClearScreen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the end of every gesture adds: finding the step's change.
void BM_RecordOneLineMoved(benchmark::State& state) {
    Drawing drawing;
    fillSquares(drawing, static_cast<int>(state.range(0)));
    UndoHistory history(drawing);
    Line* line = middleLine(drawing);
    int n = 0;
    for (auto _ : state) {
        line->translate({(n++ & 1) ? 1 : -1, 0});
        history.record();
    }
    state.counters["bytesPerStep"] =
        static_cast<double>(history.memoryBytes()) / static_cast<double>(history.undoCount());
}
BENCHMARK(BM_RecordOneLineMoved)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
