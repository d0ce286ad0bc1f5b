// The controller's per-event costs: a motion while drawing must stay flat
// whatever the drawing holds (only the new piece is drawn), a motion while
// dragging repaints everything and grows with the drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "geometry/Line.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "stroke/Stroke.h"
#include "support/Trace.h"

namespace orlek {
namespace {

// Vertical lines 20 pixels apart whose lengths differ by 30 or more, so the
// scene relates none of them to another.
void fillDrawing(SketchController& controller, int count) {
    for (int k = 0; k < count; ++k) {
        controller.scene().addLine(
            controller.scene().drawing().makeLine({20 * k, 0}, {20 * k, 10 + 30 * k}));
        controller.scene().addLine(nullptr);
    }
}

// Strokes are restarted now and then so that they stay canvas-sized (and
// below the allocator's mmap threshold, whose page faults would swamp the
// figures).
constexpr std::int64_t motionsPerStroke = 1024;

void BM_StrokeMotion(benchmark::State& state) {
    TraceSilencer silence;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    fillDrawing(controller, static_cast<int>(state.range(0)));
    const Point a{100, 700};
    const Point b{105, 702};
    controller.leftPress(a);
    std::int64_t n = 0;
    for (auto _ : state) {
        controller.motion((n & 1) ? a : b);
        if (++n % motionsPerStroke == 0) {
            state.PauseTiming();
            controller.leftRelease(a);
            controller.clearScreen();
            fillDrawing(controller, static_cast<int>(state.range(0)));
            controller.leftPress(a);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrokeMotion)->Arg(1)->Arg(16)->Arg(256);

// Baseline: the stroke's own work for the same motions.
void BM_StrokeAppendBaseline(benchmark::State& state) {
    auto stroke = std::make_unique<Stroke>();
    const Point a{100, 700};
    const Point b{105, 702};
    std::int64_t n = 0;
    for (auto _ : state) {
        if (n & 1) {
            stroke->appendSegment(b, a);
        } else {
            stroke->appendSegment(a, b);
        }
        if (++n % motionsPerStroke == 0) stroke = std::make_unique<Stroke>();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrokeAppendBaseline);

void BM_DragMotion(benchmark::State& state) {
    TraceSilencer silence;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    fillDrawing(controller, static_cast<int>(state.range(0)));
    // The middle of the first line: the whole line is dragged.
    controller.rightPress({0, 5});
    std::int64_t n = 0;
    for (auto _ : state) {
        controller.motion({(n++ & 1) ? 0 : 1, 5});
    }
    controller.rightRelease({0, 5});
    state.SetItemsProcessed(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DragMotion)->Arg(1)->Arg(16)->Arg(256)->Arg(1024)->Complexity();

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
