#include <fx.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/OrlekWindow.h"
#include "journal/Sessions.h"

namespace {

constexpr const char* usage =
    "usage: orlek [--help] [--version] [--refine] [toolkit options] [FILE]\n"
    "       orlek [--refine] [toolkit options] --recover[=SESSION]\n"
    "       orlek --list-sessions | --discard=SESSION\n"
    "Draw freehand strokes with the left mouse button: each is cut into straight lines,\n"
    "and joints, horizontal and vertical lines, parallels and equal lengths are\n"
    "recognised and made exact. Trace lines go to standard output.\n"
    "  FILE       a saved drawing (.orlek.json) to open at start\n"
    "  --recover  rebuild the drawing of the newest earlier session with unsaved\n"
    "             work from its journal (not together with FILE)\n"
    "  --recover=SESSION  the same for the session SESSION\n"
    "  --list-sessions    list the sessions with unsaved work (no display needed)\n"
    "  --discard=SESSION  remove the journal of the session SESSION\n"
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
    "  Ctrl+Shift+Z, Ctrl+Y  redo\n"
    "  Ctrl+R        recover an earlier session with unsaved work\n";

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

// Takes an option with a value (--name=VALUE) out of the command line; the
// value of the last one given, if any.
std::optional<std::string> takeValueOption(int& argc, char* argv[], const char* option) {
    std::optional<std::string> value;
    const std::size_t length = std::strlen(option);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, length) == 0 && argv[i][length] == '=') {
            value = argv[i] + length + 1;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argv[kept] = nullptr;
    argc = kept;
    return value;
}

int listSessions() {
    const std::filesystem::path folder = orlek::journalDirectory();
    std::vector<orlek::SessionInfo> offered;
    for (orlek::SessionInfo& session : orlek::listSessions(folder)) {
        if (session.offered()) offered.push_back(std::move(session));
    }
    if (offered.empty()) {
        std::printf("No session with unsaved work in %s\n", folder.c_str());
        return 0;
    }
    std::fputs(orlek::sessionTable(offered).c_str(), stdout);
    return 0;
}

int discardSession(const std::string& session) {
    std::string error;
    auto claim = orlek::SessionClaim::take(orlek::journalDirectory(), session, error);
    if (!claim || !claim->discard(error)) {
        std::fprintf(stderr, "orlek: cannot discard session %s: %s\n", session.c_str(),
                     error.c_str());
        return 1;
    }
    return 0;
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
    // A file-size limit makes a write fail, which the journal reports,
    // instead of ending the program with its work.
    std::signal(SIGXFSZ, SIG_IGN);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--list-sessions") == 0) return listSessions();
        if (std::strncmp(argv[i], "--discard=", 10) == 0) return discardSession(argv[i] + 10);
    }
    std::optional<std::string> recover = takeValueOption(argc, argv, "--recover");
    if (takeOption(argc, argv, "--recover")) recover = "";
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
    if (recover && !startFile.empty()) {
        std::fprintf(stderr, "orlek: --recover and a drawing to open exclude each other\n%s",
                     usage);
        return 2;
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
