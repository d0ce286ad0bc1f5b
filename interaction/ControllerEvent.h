#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "graphics/LineColor.h"
#include "graphics/Point.h"
#include "interaction/SketchController.h"

namespace orlek {

// One thing the main window can do to the controller: a canvas event, a
// toolbar or palette command, a label from the line text dialog, or a tuner
// setting. The window, the journal, the replay tool, the fuzzers and the
// tests all speak it: a script line is one event (formatEvent writes it, the
// replay tool's parser reads it), and applyEvent is the one way it reaches
// the controller.
struct ControllerEvent {
    enum class Kind : std::uint8_t {
        press,     // button, clickCount, point
        release,   // button, point
        motion,    // point
        clear,     // Clear screen
        show,      // Show constraints
        hide,      // Hide constraints
        setWidth,  // width
        setColor,  // color
        expose,    // a full repaint of the canvas
        text,      // the line text dialog confirmed with text
        tune,      // a tuner switch set: setting, value
        undo,      // Ctrl+Z
        redo,      // Ctrl+Shift+Z or Ctrl+Y
        slide,     // a tuner slider moved: setting, value
    };
    enum class Button : std::uint8_t { left, right };

    Kind kind = Kind::expose;
    Button button = Button::left;
    std::uint8_t clickCount = 1;  // presses: 2 a double click; 1 and 3 plain presses
    std::uint8_t width = 0;
    LineColor color;
    Point point;
    std::string text;            // text: UTF-8, possibly empty
    std::uint8_t setting = 0;    // tune: index into switchSettings; slide: tunerSettings
    int value = 0;               // tune: 0 or 1; slide: the slider position
    std::size_t lineNumber = 0;  // where the event stands in a script, from 1

    friend bool operator==(const ControllerEvent&, const ControllerEvent&) = default;
};

// Events made whole in one call.
ControllerEvent commandEvent(ControllerEvent::Kind kind);
// A press with its click count as the toolkit reports it: 2 and 3 are kept,
// every other count is a plain press, as it is to the controller.
ControllerEvent pressEvent(bool left, Point point, int clickCount = 1);
ControllerEvent releaseEvent(bool left, Point point);
ControllerEvent motionEvent(Point point);

// What a pointer event can carry (the toolkit's 16-bit coordinates).
inline constexpr std::int64_t minEventCoordinate = -32768;
inline constexpr std::int64_t maxEventCoordinate = 32767;

// Delivers the event as the main window's handler for it does.
void applyEvent(SketchController& controller, const ControllerEvent& event);

// The script line (without its newline) that the replay tool's parser reads
// back as the same event, line number aside: the one way events are written,
// by the window's journal as by anything else. Nothing for an event no line
// can hold (a label with a line break in it) or one the parser would refuse.
std::optional<std::string> formatEvent(const ControllerEvent& event);

// A readable form for reproducing a failing run: the script line, or what
// the event holds when no line can.
std::string describeEvent(const ControllerEvent& event);

}  // namespace orlek
