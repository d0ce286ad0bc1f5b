// The replay tool's script parser on arbitrary bytes. A script that parses
// is also played through a replay session, with the drawing's invariants
// checked whenever its objects change, every 32 events and at the end, and
// written out as SVG and JSON. Drawing is bounded as in the controller
// fuzzer (StrokeBudget.h), with 12 lines a stroke and 400 pixels an input;
// set ORLEK_FUZZ_LONG_STROKES for a campaign on long strokes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "StrokeBudget.h"
#include "geometry/Measures.h"
#include "interaction/ControllerInvariants.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "stroke/RecognitionSwitches.h"
#include "support/Trace.h"

namespace {

using orlek::ControllerEvent;

// Past a stroke's budget (by the split tolerance in force) motions while
// drawing keep the pen where it is and the script goes on; past the input's
// budget the rest of the script is not played. Scripts spend most of their
// time parsing, releasing and writing the documents: 8 lines a stroke and
// 300 pixels an input ran no faster than 12 and 400, and reached less.
orlek::fuzz::StrokeBudget budget;
constexpr std::size_t eventsPerCheck = 32;

// What a change of the drawing's objects alters; the full check walks every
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

[[noreturn]] void fail(const char* what, std::size_t lineNumber);

void check(orlek::SketchController& controller, std::size_t lineNumber) {
    if (auto faults = orlek::controllerViolations(controller); !faults.empty()) {
        for (const auto& fault : faults) std::fprintf(stderr, "  %s\n", fault.c_str());
        fail("broken invariant", lineNumber);
    }
}

[[noreturn]] void fail(const char* what, std::size_t lineNumber) {
    std::fprintf(stderr, "script fault: %s (line %zu)\n", what, lineNumber);
    std::abort();
}

bool inPalette(const orlek::LineColor& color) {
    return std::find(std::begin(orlek::penPalette), std::end(orlek::penPalette), color) !=
           std::end(orlek::penPalette);
}

void checkEvent(const ControllerEvent& event, std::size_t previousLine, std::size_t lineCount) {
    const std::size_t line = event.lineNumber;
    if (line <= previousLine || line > lineCount) fail("event line numbers out of order", line);
    const auto inInt16 = [](std::int32_t v) { return v >= -32768 && v <= 32767; };
    if (!inInt16(event.point.x) || !inInt16(event.point.y)) fail("coordinate beyond 16 bits", line);
    if (event.clickCount < 1 || event.clickCount > 3) fail("click count outside 1..3", line);
    if (event.kind == ControllerEvent::Kind::release && event.clickCount != 1) {
        fail("a release with a click count", line);
    }
    if (event.kind == ControllerEvent::Kind::setWidth && (event.width < 1 || event.width > 5)) {
        fail("width outside 1..5", line);
    }
    if (event.kind == ControllerEvent::Kind::setColor && !inPalette(event.color)) {
        fail("colour outside the palette", line);
    }
    if (event.kind == ControllerEvent::Kind::tune &&
        (event.setting >= std::size(orlek::switchSettings) || event.value < 0 || event.value > 1)) {
        fail("a switch setting or value out of range", line);
    }
    // The journal writes events with the formatter: what it writes must read
    // back as the same event.
    const std::optional<std::string> written = orlek::formatEvent(event);
    if (!written) fail("a parsed event the formatter cannot write", line);
    const orlek::ParseResult again = orlek::parseScript(*written);
    if (!again.ok() || again.script.events.size() != 1)
        fail("a written event does not parse", line);
    ControllerEvent back = again.script.events[0];
    back.lineNumber = event.lineNumber;
    if (!(back == event)) fail("a written event parses as another", line);
}

void play(const orlek::Script& script) {
    orlek::ReplaySession session(script);
    orlek::SketchController& controller = session.controller();
    std::uint64_t strokePixels = 0;
    std::uint64_t inputPixels = 0;
    std::size_t played = 0;
    Shape checked;
    for (const ControllerEvent& event : script.events) {
        const bool drawing = controller.pen().mode == orlek::PenState::Mode::drawing;
        if (!drawing) strokePixels = 0;
        const bool extendsStroke = drawing && (event.kind == ControllerEvent::Kind::motion ||
                                               event.kind == ControllerEvent::Kind::release);
        const std::uint64_t run =
            extendsStroke ? orlek::chebyshevDistance(controller.pen().currentPoint, event.point)
                          : 0;
        if (inputPixels + run > budget.inputPixels) break;
        if (strokePixels + run > budget.strokePixels(controller.parameters().splitTolerance)) {
            ControllerEvent held = event;
            held.point = controller.pen().currentPoint;
            session.play(held);
        } else {
            strokePixels += run;
            inputPixels += run;
            session.play(event);
        }
        if (controller.pen().mode == orlek::PenState::Mode::drawing) {
            budget.fitSplit(controller.parameters().splitTolerance, strokePixels);
        }
        const Shape now = shapeOf(controller.drawing());
        if (now == checked && ++played % eventsPerCheck != 0) continue;
        checked = now;
        check(controller, event.lineNumber);
    }
    check(controller, 0);
    if (session.svg().empty() || session.json().empty()) fail("empty output", 0);
}

// Counted with memchr: a loop here would trace every byte's comparison.
std::size_t linesIn(std::string_view text) {
    std::size_t lines = 1;
    for (const char *at = text.data(), *end = text.data() + text.size();
         (at = static_cast<const char*>(
              std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    budget = orlek::fuzz::StrokeBudget::fromEnvironment();
    if (!budget.longStrokes) {
        budget.linesPerStroke = 12;
        budget.inputPixels = 400;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static orlek::TraceSilencer silence;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orlek::ParseResult result = orlek::parseScript(text);
    const std::size_t lineCount = linesIn(text);

    if (!result.ok()) {
        const orlek::ScriptError& error = *result.error;
        if (!result.script.events.empty()) fail("events kept beside an error", error.lineNumber);
        if (error.lineNumber < 1 || error.lineNumber > lineCount) {
            fail("error on a line that does not exist", error.lineNumber);
        }
        const bool printable =
            !error.message.empty() && std::all_of(error.message.begin(), error.message.end(),
                                                  [](char c) { return c >= 0x20 && c < 0x7f; });
        if (!printable) fail("an error message a terminal cannot show", error.lineNumber);
        return 0;
    }
    const orlek::Script& script = result.script;
    if (script.canvasWidth < 1 || script.canvasWidth > 32767 || script.canvasHeight < 1 ||
        script.canvasHeight > 32767) {
        fail("canvas size out of range", 0);
    }
    std::size_t previousLine = 0;
    for (const ControllerEvent& event : script.events) {
        checkEvent(event, previousLine, lineCount);
        previousLine = event.lineNumber;
    }
    play(script);
    return 0;
}
