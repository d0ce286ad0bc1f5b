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
#include "interaction/ControllerEvent.h"

namespace orlek {

struct Script {
    static constexpr int defaultCanvasWidth = 800;
    static constexpr int defaultCanvasHeight = 600;

    int canvasWidth = defaultCanvasWidth;
    int canvasHeight = defaultCanvasHeight;
    bool canvasGiven = false;  // the script has a canvas line
    std::vector<ControllerEvent> events;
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

}  // namespace orlek
