/*
 * Runs a replay from the command line in fixed stages: parse the options, load the starting
 * drawing if one is named, read and parse the script, play its events, then write the requested
 * files. Problems with the input are found before the session exists, so they end the run with no
 * output file touched. Standard output carries the trace, while errors and notices go to standard
 * error. The picture table drives the help text, the option parsing and the writing alike, with a
 * row's index tying its option to its path.
 */
#include "replay/ReplayTool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "document/DocumentFile.h"
#include "document/DocumentFormat.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "support/AtomicFile.h"
#include "support/Trace.h"

namespace orlek {

namespace {

constexpr const char* programName = "orlek-replay";
// The help text, with an option for each picture format.
std::string usage() {
    std::string text = "usage: orlek-replay [--open FILE]";
    // The rows give " [--png FILE]", " [--pdf FILE]" and so on, so a new format shows up in the
    // help without a change here.
    for (const PictureFormatRow& row : pictureFormats) {
        text.append(" [").append(row.option).append(" FILE]");
    }
    text.append(
        " [--json FILE] [SCRIPT]\n"
        "Plays a recorded gesture script (standard input when SCRIPT is absent or -)\n"
        "through the sketch controller, prints its trace lines and writes the drawing.\n"
        "  --open FILE  start from a saved drawing (.orlek.json) instead of an empty one\n");
    for (const PictureFormatRow& row : pictureFormats) {
        text.append("  ").append(row.option).append(" FILE   ").append(row.optionHelp).append("\n");
    }
    text.append(
        "  --json FILE  save the final drawing as a document (.orlek.json)\n"
        "  --help       show this text\n"
        "  --version    print the version\n");
    return text;
}

// Trace lines for standard output without a flush after each: the same
// bytes as the program prints, without a system call per line.
class BufferedStdoutSink : public TraceSink {
  public:
    void writeLine(std::string_view line) override {
        // The length is passed because a string view need not end in a null character.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

bool readAll(std::FILE* file, std::string& text) {
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    return std::ferror(file) == 0;
}

// Reads the script; on failure prints why and returns false.
bool readFile(const std::string& path, const char* what, std::string& text) {
    if (path == "-") {
        if (readAll(stdin, text)) return true;
        std::fprintf(stderr, "%s: cannot read the script from standard input: %s\n", programName,
                     std::strerror(errno));
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) {
        const bool ok = readAll(file, text);
        // Closing the file may change errno, so the reason for the failed read is kept and put
        // back for the message below, which a failed fopen shares.
        const int error = errno;
        std::fclose(file);
        if (ok) return true;
        errno = error;
    }
    std::fprintf(stderr, "%s: cannot read %s '%s': %s\n", programName, what, path.c_str(),
                 std::strerror(errno));
    return false;
}

// Returns true when there is nothing to do or the file was written. On failure it has already
// printed the reason, so the caller only needs to choose the exit code.
bool writePicture(const std::optional<std::string>& path, ReplaySession& session,
                  PictureFormat format) {
    if (!path) return true;
    std::string bytes;
    std::string error;
    PictureSize size;
    // The target is checked before the drawing is painted, which may take a
    // while. The SVG shows the canvas as a full repaint does, grab squares
    // included, as it always has; the other formats as a picture does.
    const auto paint = [&] {
        // The SVG branch leaves size at its default scale of 1, so no scaling notice follows for
        // it.
        if (format != PictureFormat::svg) return session.picture(format, bytes, error, &size);
        bytes = session.svg();
        return true;
    };
    // The order matters: each step runs only if the one before it succeeded, and the text in error
    // comes from the step that failed.
    if (checkWriteTarget(*path, error) && paint() && writeFileAtomically(*path, bytes, error)) {
        // Scaling down is reported but still counts as success.
        if (const std::string notice = scaledNotice(size); !notice.empty()) {
            std::fprintf(stderr, "%s: '%s': %s\n", programName, path->c_str(), notice.c_str());
        }
        return true;
    }
    std::fprintf(stderr, "%s: cannot write '%s': %s\n", programName, path->c_str(), error.c_str());
    return false;
}

bool writeOutput(const std::optional<std::string>& path, const std::string& content) {
    if (!path) return true;
    std::string error;
    if (writeFileAtomically(*path, content, error)) return true;
    std::fprintf(stderr, "%s: cannot write '%s': %s\n", programName, path->c_str(), error.c_str());
    return false;
}

}  // namespace

// Stops at the first mistake and returns it in the result's error; an empty error means the
// options can be used. Nothing is printed or opened here.
OptionsResult parseReplayOptions(const std::vector<std::string_view>& args) {
    OptionsResult result;
    ReplayOptions& options = result.options;
    bool scriptSeen = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Options that take a file name only set this pointer, so the checks for repeated and
        // absent names are written once, below, for all of them.
        std::optional<std::string>* target = nullptr;
        if (!optionsEnded) {
            if (arg == "--open") target = &options.openPath;
            for (std::size_t f = 0; f < pictureFormatCount; ++f) {
                // The path goes in the slot with the row's own index, which the writing loop in
                // runReplayTool relies on.
                if (arg == pictureFormats[f].option) target = &options.picturePaths[f];
            }
            if (arg == "--json") target = &options.jsonPath;
        }
        if (target != nullptr) {
            // A target that already holds a path means the option was repeated, as in "--png a.png
            // --png b.png".
            if (*target) {
                result.error = std::string(arg) + " given twice";
                return result;
            }
            // The following argument is taken as the name even if it begins with a dash, and the
            // increment below skips it so that it is not parsed again.
            if (i + 1 == args.size() || args[i + 1].empty()) {
                result.error = std::string(arg) + " needs a file name";
                return result;
            }
            *target = std::string(args[++i]);
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            // Parsing goes on after this, so a mistake later in the line is still reported in
            // place of the help.
            options.help = true;
        } else if (!optionsEnded && arg == "--version") {
            options.version = true;
        } else if (!optionsEnded && arg == "--") {
            // Everything after "--" is a script name, which allows one that begins with a dash.
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1 and so passes on as a script name, meaning standard input.
            result.error = "unknown option '" + std::string(arg) + "'";
            return result;
        } else if (scriptSeen) {
            result.error = "more than one script given";
            return result;
        } else {
            options.scriptPath = std::string(arg);
            scriptSeen = true;
        }
    }
    // The flag tells a script given as an empty argument from no script at all, which is allowed.
    if (scriptSeen && options.scriptPath.empty()) result.error = "empty script name";
    return result;
}

int runReplayTool(int argc, const char* const* argv) {
    // Skips the program name, but gives an empty list when argc is 0, where there is no name to
    // skip.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const OptionsResult parsed = parseReplayOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", programName, parsed.error.c_str(), usage().c_str());
        return exitBadInput;
    }
    const ReplayOptions& options = parsed.options;
    // Help comes before the version when both are asked for, and neither reads any input.
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return exitOk;
    }
    if (options.version) {
        std::printf("%s %s\n", programName, ORLEK_VERSION);
        return exitOk;
    }

    std::optional<Document> opened;
    // Loaded into a local document first, so opened has a value only after a successful load.
    if (options.openPath) {
        Document document;
        const std::string problem = loadDocumentFile(*options.openPath, document);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: cannot open '%s': %s\n", programName,
                         options.openPath->c_str(), problem.c_str());
            return exitBadInput;
        }
        opened = std::move(document);
    }

    std::string text;
    if (!readFile(options.scriptPath, "script", text)) return exitBadInput;
    // The whole script is checked before anything runs or is written.
    const ParseResult script = parseScript(text);
    if (!script.ok()) {
        const std::string name = options.scriptPath == "-" ? "<stdin>" : options.scriptPath;
        std::fprintf(stderr, "%s: %s: line %zu: %s\n", programName, name.c_str(),
                     script.error->lineNumber, script.error->message.c_str());
        return exitBadInput;
    }
    // The script text is dropped before the replay, so the parsed events must not point into it.
    text = std::string();

    // An opened drawing keeps the canvas it was drawn on unless the script
    // names one.
    const bool documentCanvas = opened && !script.script.canvasGiven;
    ReplaySession session(documentCanvas ? opened->canvasWidth : script.script.canvasWidth,
                          documentCanvas ? opened->canvasHeight : script.script.canvasHeight);
    {
        // Declared before the guard so that it is destroyed after it: the previous sink is back in
        // place before this one goes away.
        BufferedStdoutSink sink;
        // The sink found is put back, so a caller capturing the trace keeps it.
        ScopedTraceSink installed(sink);
        if (opened) session.controller().openDocument(*opened);
        // What the window would show in its status bar goes to standard
        // error, with the line of the event that caused it; standard output
        // carries only the trace.
        const std::string name = options.scriptPath == "-" ? "<stdin>" : options.scriptPath;
        for (const ControllerEvent& event : script.script.events) {
            session.play(event);
            const std::string notice = session.controller().takeNotice();
            if (!notice.empty()) {
                std::fprintf(stderr, "%s: %s: line %zu: %s\n", programName, name.c_str(),
                             event.lineNumber, notice.c_str());
            }
        }
    }
    // Flushed before any file is written, so a trace that fails here ends the run without pictures
    // or a document.
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write the trace: %s\n", programName, std::strerror(errno));
        return exitOutputFailed;
    }

    // Files are written in table order and the document last. The first failure ends the run, and
    // files already written stay.
    for (std::size_t f = 0; f < pictureFormatCount; ++f) {
        if (!writePicture(options.picturePaths[f], session, pictureFormats[f].format)) {
            return exitOutputFailed;
        }
    }
    if (!writeOutput(options.jsonPath, session.json())) return exitOutputFailed;
    return exitOk;
}

}  // namespace orlek
