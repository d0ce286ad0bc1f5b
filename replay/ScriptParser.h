#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/LineColor.h"
#include "graphics/PenPalette.h"
#include "graphics/Point.h"

namespace orlek {

// One recorded canvas gesture or window command of a replay script.
struct ScriptEvent {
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
    std::uint8_t clickCount = 1;
    std::uint8_t width = 0;
    LineColor color;
    Point point;
    std::string text;            // text: UTF-8, possibly empty
    std::uint8_t setting = 0;    // tune: index into switchSettings; slide: tunerSettings
    int value = 0;               // tune: 0 or 1; slide: the slider position
    std::size_t lineNumber = 0;  // where the event stands in the script, from 1

    friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

struct Script {
    static constexpr int defaultCanvasWidth = 800;
    static constexpr int defaultCanvasHeight = 600;

    int canvasWidth = defaultCanvasWidth;
    int canvasHeight = defaultCanvasHeight;
    bool canvasGiven = false;  // the script has a canvas line
    std::vector<ScriptEvent> events;
};

struct ScriptError {
    std::size_t lineNumber = 0;
    std::string message;  // what is wrong, without the line number
};

struct ParseResult {
    Script script;                     // empty when there is an error
    std::optional<ScriptError> error;  // the first malformed line

    bool ok() const { return !error.has_value(); }
};

// Reads a whole replay script. Any bytes are accepted as input: a malformed
// line gives an error naming it, never an exception or a partial script.
ParseResult parseScript(std::string_view text);

// The script line (without its newline) that parseScript reads back as the
// same event, line number aside: the one way events are written, by the
// window's journal as by anything else. Nothing for an event no line can hold
// (a label with a line break in it) or one outside what the parser accepts.
std::optional<std::string> formatScriptEvent(const ScriptEvent& event);

}  // namespace orlek
