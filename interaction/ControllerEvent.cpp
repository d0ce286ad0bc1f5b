/*
 * Builds the events the window can send, delivers them to the controller and writes them as script
 * lines. The three pointer builders start from commandEvent, so fields a kind does not use keep
 * their defaults and events compare equal field by field. Delivery and writing are separate paths
 * over the same event: applyEvent passes values on as they are, while formatEvent checks them
 * first and gives nothing for those outside its ranges. Both look up a setting by index, in
 * switchSettings for a tune and in tunerSettings for a slide. No state is kept between calls.
 */
#include "interaction/ControllerEvent.h"

#include <algorithm>
#include <iterator>

#include "graphics/PenPalette.h"
#include "interaction/LineTextEditing.h"
#include "stroke/RecognitionSwitches.h"
#include "stroke/TunerSettings.h"
#include "support/TextEscaping.h"

namespace orlek {

// Sets the kind alone. For a kind that carries a value, such as setWidth or text, the caller fills
// in that field afterwards.
ControllerEvent commandEvent(ControllerEvent::Kind kind) {
    ControllerEvent event;
    event.kind = kind;
    return event;
}

ControllerEvent pressEvent(bool left, Point point, int clickCount) {
    ControllerEvent event = commandEvent(ControllerEvent::Kind::press);
    event.button = left ? ControllerEvent::Button::left : ControllerEvent::Button::right;
    event.point = point;
    // The count is compared as an int before it is narrowed to eight bits: 258 becomes 1 here,
    // where narrowing first would have turned it into 2. Likewise 0 and 4 become 1.
    event.clickCount =
        static_cast<std::uint8_t>(clickCount == 2 || clickCount == 3 ? clickCount : 1);
    return event;
}

ControllerEvent releaseEvent(bool left, Point point) {
    // The default click count of 1 is also the field's own default, so a release carries no trace
    // of having been built as a press.
    ControllerEvent event = pressEvent(left, point);
    event.kind = ControllerEvent::Kind::release;
    return event;
}

ControllerEvent motionEvent(Point point) {
    ControllerEvent event = commandEvent(ControllerEvent::Kind::motion);
    event.point = point;
    return event;
}

// The caller must give a setting within the table its kind uses, because the index is not checked
// here. A kind outside the enumeration matches no case and does nothing.
void applyEvent(SketchController& controller, const ControllerEvent& event) {
    using Kind = ControllerEvent::Kind;
    const bool left = event.button == ControllerEvent::Button::left;
    switch (event.kind) {
        case Kind::press:
            if (left) {
                controller.leftButtonPress(event.point, event.clickCount);
            } else {
                controller.rightButtonPress(event.point, event.clickCount);
            }
            break;
        case Kind::release:
            if (left) {
                controller.leftRelease(event.point);
            } else {
                controller.rightRelease(event.point);
            }
            break;
        case Kind::motion:
            controller.motion(event.point);
            break;
        case Kind::clear:
            controller.clearScreen();
            break;
        case Kind::show:
            controller.setConstraintsShown(true);
            break;
        case Kind::hide:
            controller.setConstraintsShown(false);
            break;
        case Kind::setWidth:
            controller.setPenWidth(event.width);
            break;
        case Kind::setColor:
            controller.setPenColor(event.color);
            break;
        case Kind::tune:
            // The table entry holds a pointer to a member, applied here to the controller's own
            // switches. Any value other than 0 turns the switch on, though formatEvent writes just
            // 0 and 1.
            controller.switches().*(switchSettings[event.setting].field) = event.value != 0;
            break;
        case Kind::expose:
            controller.redraw();
            break;
        case Kind::undo:
            controller.undo();
            break;
        case Kind::redo:
            controller.redo();
            break;
        case Kind::text:
            // The dialog only opens for a selected line.
            if (LineTextEditing(controller.drawing().lines()).hasLine()) {
                // With no line to label the event is dropped without a word, so a script with a
                // stray text line still plays on.
                controller.setLineText(event.text);
            }
            break;
        case Kind::slide:
            // The entry knows which parameter its slider position sets; the position goes in
            // without a range check.
            tunerSettings[event.setting].apply(controller.parameters(), event.value);
            break;
    }
}

std::optional<std::string> formatEvent(const ControllerEvent& event) {
    using Kind = ControllerEvent::Kind;
    const auto point = [&] {
        return std::to_string(event.point.x) + " " + std::to_string(event.point.y);
    };
    const std::string button = event.button == ControllerEvent::Button::left ? "L" : "R";
    // Both ends are included. The 64-bit parameters let the narrower width and the int values
    // share one check without wrapping.
    const auto inRange = [](std::int64_t value, std::int64_t low, std::int64_t high) {
        return value >= low && value <= high;
    };
    const bool pointer =
        event.kind == Kind::press || event.kind == Kind::release || event.kind == Kind::motion;
    // Checked once for the three kinds that write a point. Other kinds may hold any point, since
    // their lines leave it out. An x of 32767 passes and 32768 is refused.
    if (pointer && !(inRange(event.point.x, minEventCoordinate, maxEventCoordinate) &&
                     inRange(event.point.y, minEventCoordinate, maxEventCoordinate))) {
        return std::nullopt;
    }
    switch (event.kind) {
        case Kind::press: {
            // A press counts 1, 2 or 3 clicks; 1 is written bare.
            if (event.clickCount < 1 || event.clickCount > 3) return std::nullopt;
            // A left double click at 10, 20 gives "press L2 10 20", a single one "press L 10 20".
            const std::string count =
                event.clickCount == 1 ? "" : std::to_string(int{event.clickCount});
            return "press " + button + count + " " + point();
        }
        case Kind::release:
            return "release " + button + " " + point();
        case Kind::motion:
            return "motion " + point();
        case Kind::clear:
            return "cmd clear";
        case Kind::show:
            return "cmd show";
        case Kind::hide:
            return "cmd hide";
        case Kind::undo:
            return "cmd undo";
        case Kind::redo:
            return "cmd redo";
        case Kind::setWidth:
            if (!inRange(event.width, minPenWidth, maxPenWidth)) return std::nullopt;
            return "cmd width " + std::to_string(int{event.width});
        case Kind::setColor:
            // The colour must equal a palette entry exactly; a near match is refused, not rounded.
            if (std::find(std::begin(penPalette), std::end(penPalette), event.color) ==
                std::end(penPalette)) {
                return std::nullopt;
            }
            return "cmd color " + std::to_string(int{event.color.red}) + " " +
                   std::to_string(int{event.color.green}) + " " +
                   std::to_string(int{event.color.blue});
        case Kind::expose:
            return "expose";
        case Kind::text:
            // The parser ends a line at a line feed and drops one carriage
            // return before it: a text that ends in one gets one more.
            if (event.text.find('\n') != std::string::npos || !isUtf8(event.text)) {
                return std::nullopt;
            }
            // A label "a\r" is written as "a\r\r", and the parser's dropping of one return leaves
            // "a\r" again. An empty label leaves "text " with its trailing space.
            return "text " + event.text + (event.text.ends_with('\r') ? "\r" : "");
        case Kind::tune:
            // The index is tested first, so that the table is not read past its end when the name
            // is looked up below.
            if (event.setting >= std::size(switchSettings) || !inRange(event.value, 0, 1)) {
                return std::nullopt;
            }
            return "tune " + std::string(switchSettings[event.setting].name) + " " +
                   std::to_string(event.value);
        case Kind::slide:
            // The order matters: the entry's own limits may be read only once the index is known
            // to lie in the table.
            if (event.setting >= std::size(tunerSettings) ||
                !inRange(event.value, tunerSettings[event.setting].lowest,
                         tunerSettings[event.setting].highest)) {
                return std::nullopt;
            }
            // Sliders share the word "tune" with switches, so the name is what tells the two apart
            // in a line.
            return "tune " + std::string(tunerSettings[event.setting].name) + " " +
                   std::to_string(event.value);
    }
    // Reached just for a kind value outside the enumeration, as each case above returns. A new
    // kind needs its own case, or it ends up here.
    return std::nullopt;
}

std::string describeEvent(const ControllerEvent& event) {
    // The fallback gives the kind as its number and the text as a byte count, so a label with line
    // breaks still yields a single line.
    if (std::optional<std::string> line = formatEvent(event)) return *line;
    // Tests and fuzzers may send what no script line holds: a colour off the
    // palette, a long label with a line break.
    return "event " + std::to_string(static_cast<int>(event.kind)) + " at " +
           std::to_string(event.point.x) + "," + std::to_string(event.point.y) + " colour " +
           std::to_string(int{event.color.red}) + "," + std::to_string(int{event.color.green}) +
           "," + std::to_string(int{event.color.blue}) + " width " +
           std::to_string(int{event.width}) + " text of " + std::to_string(event.text.size()) +
           " bytes, setting " + std::to_string(int{event.setting}) + " = " +
           std::to_string(event.value);
}

}  // namespace orlek
