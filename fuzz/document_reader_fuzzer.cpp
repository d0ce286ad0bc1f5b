// The document reader on arbitrary bytes. A refused document must come with
// a message and leave the open drawing alone; an accepted one must write
// back to a text that reads as the same document, open into a drawing whose
// invariants hold, and keep them while a stroke and a drag run on it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "document/DocumentFormat.h"
#include "interaction/ControllerInvariants.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "support/TextEscaping.h"
#include "support/Trace.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "document fault: %s\n", what);
    std::abort();
}

void checkInvariants(orlek::SketchController& controller, const char* when) {
    const auto faults = orlek::controllerViolations(controller);
    if (faults.empty()) return;
    for (const auto& fault : faults) std::fprintf(stderr, "  %s\n", fault.c_str());
    std::fprintf(stderr, "document fault: broken invariant %s\n", when);
    std::abort();
}

// What is open before each input, to see that a refusal leaves it alone: a
// drawing made once by strokes (a joined, levelled corner) and opened from
// its document for each input, which costs a fraction of drawing it again.
const orlek::Document& openBeforehand() {
    static const orlek::Document document = [] {
        orlek::HeadlessCanvas canvas;
        orlek::SketchController controller(canvas);
        controller.leftPress({10, 10});
        controller.motion({60, 10});
        controller.leftRelease({110, 10});
        controller.leftPress({110, 10});
        controller.motion({110, 60});
        controller.leftRelease({110, 110});
        return controller.document();
    }();
    return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static orlek::TraceSilencer silence;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orlek::HeadlessCanvas canvas;
    orlek::SketchController controller(canvas);
    controller.openDocument(openBeforehand());
    static const std::string before = orlek::writeDocument(controller.document());
    if (orlek::writeDocument(controller.document()) != before) fail("opening is not repeatable");

    const orlek::DocumentReadResult read = orlek::readDocument(text);
    if (!read.ok()) {
        if (read.error.empty()) fail("a refusal without a message");
        if (!orlek::isUtf8(read.error)) fail("a message that is not UTF-8");
        if (controller.openDocumentText(text) != read.error) fail("two readings disagree");
        if (orlek::writeDocument(controller.document()) != before)
            fail("a refusal changed the drawing");
        return 0;
    }
    const orlek::Document& document = *read.document;
    const std::string written = orlek::writeDocument(document);
    const orlek::DocumentReadResult again = orlek::readDocument(written);
    if (!again.ok()) fail("the writer wrote what the reader refuses");
    if (!(*again.document == document)) fail("a written document reads back differently");

    controller.openDocument(document);
    checkInvariants(controller, "after opening");
    // The repaint after opening restyles the selected line with the pen.
    orlek::Document expected = document;
    for (orlek::LineRecord& line : expected.drawing.lines) {
        if (!line.selected) continue;
        line.color = expected.penColor;
        line.width = static_cast<std::uint8_t>(expected.penWidth);
    }
    expected.canvasWidth = canvas.width();
    expected.canvasHeight = canvas.height();
    if (!(controller.document() == expected)) fail("the opened drawing is not the document");

    // Go on drawing: a stroke, then a drag of the first line's end.
    controller.leftPress({100, 100});
    controller.motion({200, 100});
    controller.motion({200, 200});
    controller.leftRelease({200, 200});
    checkInvariants(controller, "after a stroke");
    if (!document.drawing.lines.empty()) {
        const orlek::Point end = document.drawing.lines.front().p1;
        controller.rightPress(end);
        controller.motion({end.x / 2 + 3, end.y / 2 + 3});
        controller.rightRelease({end.x / 2 + 3, end.y / 2 + 3});
        checkInvariants(controller, "after a drag");
    }
    return 0;
}
