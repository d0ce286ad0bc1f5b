// Undo, redo and recording at 1,000 and 10,000 lines, for each kind of step
// a session makes: a stroke (its ink and its beautification, two steps), a
// drag, a line deletion (also of a line related to half the drawing, whose
// constraints undo puts back in the middle of the list) and Clear screen.
// A step that touched a few lines must cost the same whatever the drawing
// holds, in time and in memory; Clear screen touches every line and grows
// with the drawing. The goal is under 16 ms for any step at 10,000 lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "geometry/Drawing.h"
#include "history/UndoHistory.h"

namespace orlek {
namespace {

// A square of four joined lines, each side horizontal or vertical: about two
// constraints a line, as a real sketch has.
std::vector<Line*> addSquare(Drawing& drawing, int x, int y) {
    const Point corners[] = {{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}};
    std::vector<Line*> sides;
    for (int i = 0; i < 4; ++i) {
        sides.push_back(drawing.addLine(drawing.makeLine(corners[i], corners[(i + 1) % 4])));
        drawing.addConstraint(makeConstraint(
            i % 2 ? ConstraintKind::vertical : ConstraintKind::horizontal, sides[i], nullptr, 0));
    }
    for (int i = 0; i < 4; ++i) {
        drawing.addConstraint(
            makeConstraint(ConstraintKind::connection, sides[i], sides[(i + 1) % 4], 3));
    }
    return sides;
}

void fillSquares(Drawing& drawing, int lines) {
    for (int k = 0; k < lines / 4; ++k) addSquare(drawing, 30 * (k % 100), 30 * (k / 100));
}

Line* middleLine(const Drawing& drawing) {
    auto it = drawing.lines().begin();
    std::advance(it, static_cast<long>(drawing.lines().size() / 2));
    return *it;
}

// Each makes one kind of change; a stroke gives back its lines as cut.
using Change = std::vector<LineRecord> (*)(Drawing&);

// Four lines cut from a stroke, then straightened and joined.
std::vector<LineRecord> stroke(Drawing& drawing) {
    std::vector<LineRecord> cut;
    for (Line* side : addSquare(drawing, -40, -40)) {
        LineRecord record = recordOf(*side);
        record.p2.y += 3;  // as drawn, before beautification
        cut.push_back(record);
    }
    return cut;
}

// A square dragged as a whole: its four lines move.
std::vector<LineRecord> drag(Drawing& drawing) {
    Line* line = middleLine(drawing);
    for (const Constraint* constraint : line->constraints()) {
        if (constraint->lineB() != nullptr) constraint->lineB()->translate({5, 5});
    }
    line->translate({5, 5});
    return {};
}

// A line deleted with its constraints.
std::vector<LineRecord> deletion(Drawing& drawing) {
    drawing.removeLine(middleLine(drawing));
    return {};
}

std::vector<LineRecord> clearScreen(Drawing& drawing) {
    drawing.clear();
    return {};
}

// Records the change as the controller does; the steps made.
std::size_t record(UndoHistory& history, const std::vector<ObjectRecord>& cut) {
    const std::size_t before = history.stepsMade();
    if (cut.empty()) {
        history.record();
    } else {
        history.recordStroke(cut);
    }
    return history.stepsMade() - before;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Half the squares, a line parallel to every line drawn so far, then the
// other half: the hub's constraints are one run in the middle of the list.
void fillWithHub(Drawing& drawing, int lines) {
    fillSquares(drawing, lines / 2);
    std::vector<Line*> earlier(drawing.lines().begin(), drawing.lines().end());
    Line* hub = drawing.addLine(drawing.makeLine({-100, -100}, {-80, -100}));
    for (Line* line : earlier) {
        drawing.addConstraint(makeConstraint(ConstraintKind::parallel, hub, line, 0));
    }
    for (int k = 0; k < lines / 8; ++k) addSquare(drawing, 30 * (k % 100), 3000 + 30 * (k / 100));
}

// The hub deleted: undo puts its whole run back before one constraint.
std::vector<LineRecord> hubDeletion(Drawing& drawing) {
    Line* hub = nullptr;
    for (Line* line : drawing.lines()) {
        if (hub == nullptr || line->constraints().size() > hub->constraints().size()) hub = line;
    }
    drawing.removeLine(hub);
    return {};
}

// Each iteration undoes the action's steps and redoes them; the iteration's
// time is one undo and one redo of a step.
void undoRedo(benchmark::State& state, Change change, void (*fill)(Drawing&, int) = fillSquares) {
    Drawing drawing;
    fill(drawing, static_cast<int>(state.range(0)));
    UndoHistory history(drawing);
    const std::vector<LineRecord> cut = change(drawing);
    const std::size_t steps = record(history, {cut.begin(), cut.end()});
    double undoSeconds = 0;
    double redoSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < steps; ++i) history.undo();
        const double undone = secondsSince(start);
        start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < steps; ++i) history.redo();
        const double redone = secondsSince(start);
        undoSeconds += undone;
        redoSeconds += redone;
        state.SetIterationTime((undone + redone) / static_cast<double>(steps));
    }
    const auto perStep = static_cast<double>(state.iterations() * steps);
    state.counters["undo_ms"] = 1e3 * undoSeconds / perStep;
    state.counters["redo_ms"] = 1e3 * redoSeconds / perStep;
    state.counters["bytes_per_step"] =
        static_cast<double>(history.memoryBytes()) / static_cast<double>(steps);
}

// Each iteration makes the change, records it (the time taken) and undoes it.
void recording(benchmark::State& state, Change change) {
    Drawing drawing;
    fillSquares(drawing, static_cast<int>(state.range(0)));
    UndoHistory history(drawing);
    for (auto _ : state) {
        const std::vector<LineRecord> lines = change(drawing);
        const std::vector<ObjectRecord> cut(lines.begin(), lines.end());
        const auto start = std::chrono::steady_clock::now();
        const std::size_t steps = record(history, cut);
        state.SetIterationTime(secondsSince(start));
        for (std::size_t i = 0; i < steps; ++i) history.undo();
    }
}

void BM_UndoRedoStroke(benchmark::State& state) {
    undoRedo(state, stroke);
}
void BM_UndoRedoDrag(benchmark::State& state) {
    undoRedo(state, drag);
}
void BM_UndoRedoDeletion(benchmark::State& state) {
    undoRedo(state, deletion);
}
void BM_UndoRedoHubDeletion(benchmark::State& state) {
    undoRedo(state, hubDeletion, fillWithHub);
}
void BM_UndoRedoClearScreen(benchmark::State& state) {
    undoRedo(state, clearScreen);
}
void BM_RecordStroke(benchmark::State& state) {
    recording(state, stroke);
}
void BM_RecordDrag(benchmark::State& state) {
    recording(state, drag);
}
void BM_RecordDeletion(benchmark::State& state) {
    recording(state, deletion);
}
void BM_RecordClearScreen(benchmark::State& state) {
    recording(state, clearScreen);
}

#define ORLEK_HISTORY_BENCH(name) \
    BENCHMARK(name)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)
ORLEK_HISTORY_BENCH(BM_UndoRedoStroke);
ORLEK_HISTORY_BENCH(BM_UndoRedoDrag);
ORLEK_HISTORY_BENCH(BM_UndoRedoDeletion);
ORLEK_HISTORY_BENCH(BM_UndoRedoHubDeletion);
ORLEK_HISTORY_BENCH(BM_UndoRedoClearScreen);
ORLEK_HISTORY_BENCH(BM_RecordStroke);
ORLEK_HISTORY_BENCH(BM_RecordDrag);
ORLEK_HISTORY_BENCH(BM_RecordDeletion);
ORLEK_HISTORY_BENCH(BM_RecordClearScreen);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
