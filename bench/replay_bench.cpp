// The replay tool's cost per script event. The figure to watch is time per
// event while a 1,000-line drawing is built (250 boxes, each drawn as one
// stroke) and while a box is dragged on it, beside the same on a tenth of
// the drawing: parsing stays flat, playing grows with what the drawing
// holds, because the controller repaints all of it at every press, release
// and drag motion (into a painter that discards the calls).
#include <benchmark/benchmark.h>

#include <string>

#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "support/Trace.h"

namespace orlek {
namespace {

constexpr int linesPerBox = 4;
constexpr int boxesPerRow = 25;
constexpr int cellSize = 100;   // pixels between box corners
constexpr int motionStep = 10;  // pixels between recorded motions

// One stroke round a box of the given side, clockwise from its top left.
void appendBox(std::string& script, int left, int top, int side) {
    script += "press L " + std::to_string(left) + " " + std::to_string(top) + "\n";
    int x = left;
    int y = top;
    const int directions[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& d : directions) {
        for (int run = motionStep; run <= side; run += motionStep) {
            x += d[0] * motionStep;
            y += d[1] * motionStep;
            script += "motion " + std::to_string(x) + " " + std::to_string(y) + "\n";
        }
    }
    script += "release L " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A drawing of `lines` lines: boxes of sides 40 to 70 pixels in rows.
std::string drawingScript(int lines) {
    const int boxes = lines / linesPerBox;
    const int rows = (boxes + boxesPerRow - 1) / boxesPerRow;
    std::string script = "canvas " + std::to_string(boxesPerRow * cellSize + cellSize) + " " +
                         std::to_string(rows * cellSize + cellSize) + "\n";
    for (int k = 0; k < boxes; ++k) {
        const int side = 40 + motionStep * (k % 4);
        appendBox(script, cellSize / 2 + cellSize * (k % boxesPerRow),
                  cellSize / 2 + cellSize * (k / boxesPerRow), side);
    }
    return script;
}

Script parsedOrDie(const std::string& text) {
    ParseResult result = parseScript(text);
    if (!result.ok()) std::abort();
    return std::move(result.script);
}

void reportPerEvent(benchmark::State& state, std::size_t eventsPerIteration) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(eventsPerIteration));
    state.counters["per_event"] = benchmark::Counter(
        static_cast<double>(eventsPerIteration),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseDrawingScript(benchmark::State& state) {
    const std::string text = drawingScript(static_cast<int>(state.range(0)));
    std::size_t events = 0;
    for (auto _ : state) {
        ParseResult result = parseScript(text);
        events = result.script.events.size();
        benchmark::DoNotOptimize(result);
    }
    reportPerEvent(state, events);
}
BENCHMARK(BM_ParseDrawingScript)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReplayBuildDrawing(benchmark::State& state) {
    TraceSilencer silence;
    const Script script = parsedOrDie(drawingScript(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        ReplaySession session(script);
        session.playAll(script.events);
        if (session.controller().drawing().lines().size() !=
            static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the boxes did not become the expected lines");
            break;
        }
    }
    reportPerEvent(state, script.events.size());
}
BENCHMARK(BM_ReplayBuildDrawing)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Right-drags the first box by its top side, back and forth, one motion
// event per iteration.
void BM_ReplayDragMotion(benchmark::State& state) {
    TraceSilencer silence;
    const Script script = parsedOrDie(drawingScript(static_cast<int>(state.range(0))));
    ReplaySession session(script);
    session.playAll(script.events);
    const Point grab{cellSize / 2 + 20, cellSize / 2};
    ScriptEvent press;
    press.kind = ScriptEvent::Kind::press;
    press.button = ScriptEvent::Button::right;
    press.point = grab;
    session.play(press);
    if (session.controller().pen().draggedLine == nullptr) {
        state.SkipWithError("the press picked no line");
        return;
    }
    ScriptEvent motion;
    motion.kind = ScriptEvent::Kind::motion;
    bool away = false;
    for (auto _ : state) {
        away = !away;
        motion.point = away ? Point{grab.x + 3, grab.y + 2} : grab;
        session.play(motion);
    }
    reportPerEvent(state, 1);
}
BENCHMARK(BM_ReplayDragMotion)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
