#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture/Picture.h"

namespace orlek {

// orlek-replay [--open FILE] [--png FILE] [--pdf FILE] [--svg FILE] [--json FILE] [SCRIPT]:
// a picture option for each row of pictureFormats.
struct ReplayOptions {
    std::string scriptPath = "-";  // "-": standard input
    std::optional<std::string> openPath;
    // One for each row of pictureFormats, in its order.
    std::array<std::optional<std::string>, pictureFormatCount> picturePaths;
    std::optional<std::string> jsonPath;
    bool help = false;
    bool version = false;
};

struct OptionsResult {
    ReplayOptions options;
    std::string error;  // empty when the command line is sound
};

// The arguments after the program name.
OptionsResult parseReplayOptions(const std::vector<std::string_view>& args);

// Exit statuses of the tool.
inline constexpr int exitOk = 0;
inline constexpr int exitOutputFailed = 1;  // an output file could not be written
inline constexpr int exitBadInput = 2;  // bad options, unreadable or malformed script or document

// The whole program: reads the script, prints the trace lines the program
// would print for it on standard output, then writes the requested files.
int runReplayTool(int argc, const char* const* argv);

}  // namespace orlek
