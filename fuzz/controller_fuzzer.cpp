// The controller on arbitrary event sequences: presses of both buttons with
// click counts 1 to 3, motions anywhere (far outside the canvas too),
// releases without presses, commands, labels, tuner changes (tolerances,
// refined mode, relation switches), undo, redo and repaints.
// The invariants are checked whenever the drawing gained or lost objects or
// took serial ids, every 32 events and at the end.
//
// Drawing is bounded (StrokeBudget.h): a stroke covers at most 8 lines'
// worth of pixels at the split tolerance in force (40 pixels at 0 to 160 at
// 10), an input 400 pixels in all; further motions while drawing leave the
// pen where it is, and every other event still plays. Inputs then take about
// a millisecond with the sanitizers instead of ten, with drawings of tens of
// lines rather than hundreds. Set ORLEK_FUZZ_LONG_STROKES for a campaign on
// long strokes: 2000 pixels a stroke, 20000 an input.
//
// ORLEK_FUZZ_VERBOSE prints each event as it plays, with the drawing's size
// after it and the time it took: what an input does, and where a slow one
// spends its time.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "StrokeBudget.h"
#include "geometry/ConnectionConstraint.h"
#include "geometry/Measures.h"
#include "interaction/ControllerEvent.h"
#include "interaction/ControllerInvariants.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "stroke/RecognitionSwitches.h"
#include "stroke/TunerSettings.h"
#include "support/Trace.h"

namespace {

using orlek::ControllerEvent;
using orlek::Point;

orlek::fuzz::StrokeBudget budget;
bool verbose = false;
constexpr std::size_t eventsPerCheck = 32;

// What a change of the drawing's structure alters; the full check walks every
// relation, which after every event took nine tenths of the time.
struct Shape {
    std::size_t lines = 0;
    std::size_t constraints = 0;
    std::size_t invalid = 0;
    std::int32_t serialCounter = 0;
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(const orlek::Drawing& drawing) {
    return {drawing.lines().size(), drawing.constraints().size(), drawing.invalidCount(),
            drawing.serialCounter()};
}

template <class List>
auto* pick(FuzzedDataProvider& in, const List& list) {
    auto it = list.begin();
    for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, list.size() - 1); n > 0; --n) {
        ++it;
    }
    return *it;
}

// Positions are mostly on or around the canvas, often right next to a line's
// end or a joint so that hits, drags and deletions happen, sometimes anywhere
// an X event can point and now and then beyond.
Point anyPoint(FuzzedDataProvider& in, orlek::SketchController& controller) {
    const int mode = in.ConsumeIntegralInRange(0, 15);
    const Point nudge{in.ConsumeIntegralInRange(-8, 8), in.ConsumeIntegralInRange(-8, 8)};
    if (mode <= 8)
        return {in.ConsumeIntegralInRange(-40, 840), in.ConsumeIntegralInRange(-40, 640)};
    if (mode <= 11 && !controller.drawing().lines().empty()) {
        const orlek::Line* line = pick(in, controller.drawing().lines());
        const Point anchor = mode == 9 ? line->p1() : mode == 10 ? line->p2() : line->midpoint();
        return anchor + nudge;
    }
    if (mode == 12 && !controller.drawing().constraints().empty()) {
        const orlek::Constraint* constraint = pick(in, controller.drawing().constraints());
        if (constraint->kind() == orlek::ConstraintKind::connection) {
            return static_cast<const orlek::ConnectionConstraint*>(constraint)->joint() + nudge;
        }
    }
    if (mode == 13) return controller.pen().currentPoint + nudge;
    if (mode == 15) return {in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
    return {in.ConsumeIntegral<std::int16_t>(), in.ConsumeIntegral<std::int16_t>()};
}

ControllerEvent nextEvent(FuzzedDataProvider& in, orlek::SketchController& controller) {
    using Kind = ControllerEvent::Kind;
    // The window's commands, in the order the input's choices 22..31 pick them.
    static constexpr Kind commands[] = {Kind::clear,    Kind::show,   Kind::hide, Kind::setColor,
                                        Kind::setWidth, Kind::expose, Kind::text, Kind::slide,
                                        Kind::undo,     Kind::redo};
    ControllerEvent event;
    const int choice = in.ConsumeIntegralInRange(0, 33);
    if (choice < 12 || choice >= 32) {
        event.kind = Kind::motion;
    } else if (choice < 22) {
        event.kind = choice < 18 ? Kind::press : Kind::release;
        const bool left = choice < 15 || (choice >= 18 && choice < 20);
        event.button = left ? ControllerEvent::Button::left : ControllerEvent::Button::right;
    } else {
        event.kind = commands[choice - 22];
    }
    switch (event.kind) {
        case Kind::press:
            event.clickCount = in.ConsumeIntegralInRange<std::uint8_t>(1, 3);
            [[fallthrough]];
        case Kind::release:
        case Kind::motion:
            event.point = anyPoint(in, controller);
            break;
        case Kind::setColor:
            event.color = {in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>(),
                           in.ConsumeIntegral<std::uint8_t>()};
            break;
        case Kind::setWidth:
            event.width = in.ConsumeIntegralInRange<std::uint8_t>(1, 5);
            break;
        case Kind::text:
            event.text = in.ConsumeRandomLengthString(400);
            break;
        case Kind::slide:
            // A slider to a position in its range, or a switch of the tuner.
            if (in.ConsumeBool()) {
                event.setting = in.ConsumeIntegralInRange<std::uint8_t>(
                    0, static_cast<std::uint8_t>(std::size(orlek::tunerSettings) - 1));
                const orlek::TunerSetting& setting = orlek::tunerSettings[event.setting];
                event.value = in.ConsumeIntegralInRange(setting.lowest, setting.highest);
            } else {
                event.kind = Kind::tune;
                event.setting = in.ConsumeIntegralInRange<std::uint8_t>(
                    0, static_cast<std::uint8_t>(std::size(orlek::switchSettings) - 1));
                event.value = in.ConsumeBool() ? 1 : 0;
            }
            break;
        default:
            break;
    }
    return event;
}

[[noreturn]] void fail(const std::vector<ControllerEvent>& history,
                       const std::vector<std::string>& faults) {
    std::fprintf(stderr, "broken invariant after %zu events:\n", history.size());
    for (const auto& fault : faults) std::fprintf(stderr, "  %s\n", fault.c_str());
    const std::size_t from = history.size() > 40 ? history.size() - 40 : 0;
    std::fprintf(stderr, "last events:\n");
    for (std::size_t i = from; i < history.size(); ++i) {
        std::fprintf(stderr, "  %zu: %s\n", i, orlek::describeEvent(history[i]).c_str());
    }
    // Again after the events, where the end of a long log shows it.
    for (const auto& fault : faults) std::fprintf(stderr, "broken: %s\n", fault.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    budget = orlek::fuzz::StrokeBudget::fromEnvironment();
    verbose = std::getenv("ORLEK_FUZZ_VERBOSE") != nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static orlek::TraceSilencer silence;
    FuzzedDataProvider in(data, size);
    orlek::HeadlessCanvas canvas;
    orlek::SketchController controller(canvas);

    std::vector<ControllerEvent> history;
    std::uint64_t strokePixels = 0;
    std::uint64_t inputPixels = 0;
    Shape checked;
    while (in.remaining_bytes() > 0) {
        ControllerEvent event = nextEvent(in, controller);
        const bool drawing = controller.pen().mode == orlek::PenState::Mode::drawing;
        if (!drawing) strokePixels = 0;
        if (drawing && (event.kind == ControllerEvent::Kind::motion ||
                        (event.kind == ControllerEvent::Kind::release &&
                         event.button == ControllerEvent::Button::left))) {
            const Point from = controller.pen().currentPoint;
            const std::uint64_t run = orlek::chebyshevDistance(from, event.point);
            if (!budget.allows(strokePixels + run, inputPixels + run,
                               controller.parameters().splitTolerance)) {
                event.point = from;
            } else {
                strokePixels += run;
                inputPixels += run;
            }
        }
        // A tolerance lowered mid-stroke would cut the stroke into more lines.
        if (drawing && event.kind == ControllerEvent::Kind::slide &&
            event.setting == orlek::tunerSettingIndex("split")) {
            auto split = static_cast<float>(event.value);
            budget.fitSplit(split, strokePixels);
            event.value = static_cast<int>(split);
        }
        history.push_back(event);
        const auto start =
            verbose ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        applyEvent(controller, event);
        if (verbose) {
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            std::fprintf(stderr, "%zu: %s -> %zu lines, %zu constraints, %.0f us\n",
                         history.size() - 1, orlek::describeEvent(event).c_str(),
                         controller.drawing().lines().size(),
                         controller.drawing().constraints().size(), took.count());
        }
        const Shape now = shapeOf(controller.drawing());
        if (now == checked && history.size() % eventsPerCheck != 0) continue;
        checked = now;
        if (auto faults = orlek::controllerViolations(controller); !faults.empty()) {
            fail(history, faults);
        }
    }
    // Clear screen empties the drawing whatever state it was left in.
    const ControllerEvent clear = orlek::commandEvent(ControllerEvent::Kind::clear);
    history.push_back(clear);
    applyEvent(controller, clear);
    std::vector<std::string> faults = orlek::controllerViolations(controller);
    if (!controller.drawing().lines().empty() || !controller.drawing().constraints().empty()) {
        faults.push_back("the drawing is not empty after Clear screen");
    }
    if (!faults.empty()) fail(history, faults);
    return 0;
}
