#include <fx.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/OrlekWindow.h"

namespace {

constexpr const char* usage =
    "usage: orlek [--help] [--version] [--refine] [--recover] [toolkit options] [FILE]\n"
    "Draw freehand strokes with the left mouse button: each is cut into straight lines,\n"
    "and joints, horizontal and vertical lines, parallels and equal lengths are\n"
    "recognised and made exact. Trace lines go to standard output.\n"
    "  FILE       a saved drawing (.orlek.json) to open at start\n"
    "  --recover  rebuild the drawing of the last session from its journal\n"
    "  --help     show this text\n"
    "  --version  print the version\n"
    "  --refine   start with the refined reading of hand-drawn figures on\n"
    "Toolkit options such as -display DISPLAY go to FOX. See orlek(1).\n"
    "Keys:\n"
    "  Ctrl+O        open a drawing\n"
    "  Ctrl+S        save the drawing (asks for a name the first time)\n"
    "  Ctrl+Shift+S  save the drawing under another name\n"
    "  Ctrl+E        export a picture of the drawing (.png, .pdf or .svg)\n"
    "  Ctrl+Z        undo\n"
    "  Ctrl+Shift+Z, Ctrl+Y  redo\n";

// Takes one of the program's own options out of the command line, which the
// toolkit gets otherwise unchanged. Returns whether it was given.
bool takeOption(int& argc, char* argv[], const char* option) {
    bool given = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            given = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argv[kept] = nullptr;
    argc = kept;
    return given;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before the toolkit starts, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("orlek " ORLEK_VERSION);
            return 0;
        }
    }
    const bool recover = takeOption(argc, argv, "--recover");
    const bool refine = takeOption(argc, argv, "--refine");
    FX::FXApp application("Orlek", "");
    application.init(argc, argv);
    // What the toolkit left: at most one drawing to open.
    std::string startFile;
    for (int i = 1; i < argc; ++i) {
        const bool option = argv[i][0] == '-' && argv[i][1] != '\0';
        if (std::strcmp(argv[i], "--") == 0 && i + 1 < argc && startFile.empty()) {
            startFile = argv[++i];
        } else if (option || !startFile.empty()) {
            std::fprintf(stderr, "orlek: unexpected argument '%s'\n%s", argv[i], usage);
            return 2;
        } else {
            startFile = argv[i];
        }
    }
    // The application owns and destroys the window.
    auto* window = new OrlekWindow(&application);
    // The refined reading of figures from the start; the tuner can turn it off.
    window->sketchController().switches().refined = refine;

    application.create();
    window->startSession(recover);
    if (!startFile.empty()) window->openDocument(startFile);
    application.run();
    return 0;
}
