// The replay tool's cost per script event. The figure to watch is time per
// event while a 1,000-line drawing is built (250 boxes, each drawn as one
// stroke) and while a box is dragged on it, beside the same on a tenth of
// the drawing: parsing stays flat, playing grows with what the drawing
// holds, because the controller repaints all of it at every press, release
// and drag motion (into a painter that discards the calls).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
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
    ControllerEvent press;
    press.kind = ControllerEvent::Kind::press;
    press.button = ControllerEvent::Button::right;
    press.point = grab;
    session.play(press);
    if (session.controller().pen().draggedLine == nullptr) {
        state.SkipWithError("the press picked no line");
        return;
    }
    ControllerEvent motion;
    motion.kind = ControllerEvent::Kind::motion;
    bool away = false;
    for (auto _ : state) {
        away = !away;
        motion.point = away ? Point{grab.x + 3, grab.y + 2} : grab;
        session.play(motion);
    }
    reportPerEvent(state, 1);
}
BENCHMARK(BM_ReplayDragMotion)->Arg(100)->Arg(1000);

// ---- 1,000 one-line strokes scattered over a 4,000-pixel canvas ------------
// Each stroke is compared with every line before it, so the drawing carries
// about a hundred thousand constraints, nearly all of them equal lengths.

constexpr int scatterCanvas = 4000;

ControllerEvent event(ControllerEvent::Kind kind, Point point,
                      ControllerEvent::Button button = ControllerEvent::Button::left,
                      int clicks = 1) {
    ControllerEvent e;
    e.kind = kind;
    e.point = point;
    e.button = button;
    e.clickCount = static_cast<std::uint8_t>(clicks);
    return e;
}

// One straight stroke from a in two motions, ending at b.
void playStroke(ReplaySession& session, Point a, Point b) {
    session.play(event(ControllerEvent::Kind::press, a));
    session.play(event(ControllerEvent::Kind::motion, {(a.x + b.x) / 2, (a.y + b.y) / 2}));
    session.play(event(ControllerEvent::Kind::motion, b));
    session.play(event(ControllerEvent::Kind::release, b));
}

// Strokes of 30 to 200 pixels in any direction, far enough apart (mostly) not
// to touch; the same drawing every time.
void scatterStrokes(ReplaySession& session, int count) {
    std::mt19937 random(3);
    std::uniform_int_distribution<std::int32_t> place(200, scatterCanvas - 200);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_real_distribution<double> length(30.0, 200.0);
    for (int i = 0; i < count; ++i) {
        const Point a{place(random), place(random)};
        const double t = angle(random);
        const double l = length(random);
        playStroke(session, a,
                   {a.x + static_cast<std::int32_t>(l * std::cos(t)),
                    a.y + static_cast<std::int32_t>(l * std::sin(t))});
    }
}

ReplaySession& scatteredSession() {
    static ReplaySession* session = [] {
        TraceSilencer silence;
        auto* made = new ReplaySession(scatterCanvas, scatterCanvas);
        scatterStrokes(*made, 1000);
        return made;
    }();
    return *session;
}

void countDrawing(benchmark::State& state, ReplaySession& session) {
    state.counters["lines"] = static_cast<double>(session.controller().drawing().lines().size());
    state.counters["constraints"] =
        static_cast<double>(session.controller().drawing().constraints().size());
}

// One motion of a whole-line drag on the scattered drawing.
void BM_ScatteredDragStep(benchmark::State& state) {
    TraceSilencer silence;
    ReplaySession& session = scatteredSession();
    const Line* line = session.controller().drawing().lines().front();
    const Point grab = line->midpoint();
    session.play(event(ControllerEvent::Kind::press, grab, ControllerEvent::Button::right));
    if (session.controller().pen().draggedLine == nullptr) {
        state.SkipWithError("the press picked no line");
        return;
    }
    bool away = false;
    for (auto _ : state) {
        away = !away;
        session.play(
            event(ControllerEvent::Kind::motion, away ? Point{grab.x + 3, grab.y + 2} : grab));
    }
    session.play(event(ControllerEvent::Kind::motion, grab));
    session.play(event(ControllerEvent::Kind::release, grab, ControllerEvent::Button::right));
    countDrawing(state, session);
}

// One more one-line stroke on the scattered drawing, press to release; it is
// deleted again (untimed) so that every iteration meets the same drawing.
void BM_ScatteredOneMoreStroke(benchmark::State& state) {
    TraceSilencer silence;
    ReplaySession& session = scatteredSession();
    const Point a{scatterCanvas / 2 + 7, scatterCanvas / 2 + 3};
    const Point b{a.x + 90, a.y + 40};
    for (auto _ : state) {
        playStroke(session, a, b);
        state.PauseTiming();
        const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        session.play(event(ControllerEvent::Kind::press, middle, ControllerEvent::Button::right));
        session.play(event(ControllerEvent::Kind::release, middle, ControllerEvent::Button::right));
        session.play(
            event(ControllerEvent::Kind::press, middle, ControllerEvent::Button::right, 2));
        session.play(
            event(ControllerEvent::Kind::release, middle, ControllerEvent::Button::right, 2));
        state.ResumeTiming();
    }
    countDrawing(state, session);
}

BENCHMARK(BM_ScatteredDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScatteredOneMoreStroke)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
