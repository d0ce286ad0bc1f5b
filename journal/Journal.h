#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Point.h"

namespace orlek {

// A session written down as it goes, as a replay script, so that a crash, a
// kill or a lost power supply costs at most the gesture under way.
//
// A journal is one script file, session-STAMP.orlek, in the journal folder.
// When the session starts from a document, its bytes are copied beside the
// journal as session-STAMP.base.orlek.json and the script's header names
// that copy: the journal recovers even when the original has changed or
// gone. `orlek-replay --open BASE JOURNAL` plays it like any script.
//
// The newest `keptJournals` journals (with their copies) stay; a new journal
// removes older ones, so the folder never grows without bound.

// $XDG_STATE_HOME/orlek, or ~/.local/state/orlek when it is unset or not an
// absolute path; empty when neither can be found.
std::filesystem::path journalDirectory();

class JournalWriter {
  public:
    static constexpr std::size_t keptJournals = 5;

    // Starts a new journal in `directory` (made when missing) for a canvas of
    // the given size, from the document `base` (empty: an empty drawing).
    // nullptr with the reason in `error` when the folder or file cannot be
    // made.
    static std::unique_ptr<JournalWriter> start(const std::filesystem::path& directory,
                                                int canvasWidth, int canvasHeight,
                                                std::string_view base, std::string& error);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Keeps one script line (without its newline) for the next commit.
    void add(std::string_view line);
    // Keeps the event lines of a script (not its comments nor canvas line).
    void addEvents(std::string_view script);
    // Writes the kept lines in one append and syncs them to the disk: at the
    // end of every gesture and command. Costs what the lines cost, whatever
    // the drawing. False when the write failed (the lines stay kept).
    bool commit();

    const std::filesystem::path& path() const { return path_; }

  private:
    JournalWriter(int descriptor, std::filesystem::path path);

    int descriptor_;
    std::filesystem::path path_;
    std::string pending_;
};

// Script lines of the canvas events, as the replay tool reads them.
std::string pressLine(bool left, int clickCount, Point point);
std::string releaseLine(bool left, Point point);
std::string motionLine(Point point);

// What a journal gives back.
struct RecoveredJournal {
    std::string script;               // the journal up to its last complete gesture
    std::optional<std::string> base;  // the document it started from, if any
    std::string baseName;             // the header's name of that document's copy
    std::size_t events = 0;           // events kept
    std::size_t linesDropped = 0;     // lines after the last complete gesture
    bool damaged = false;             // cut mid-line, malformed, or its base missing
    std::string summary;              // one sentence for the status bar
};

// The part of a journal's text that can be trusted: up to the end of its last
// complete gesture, before the first line cut off or malformed. Any bytes
// are accepted; `name` appears in the summary.
RecoveredJournal recoverJournalText(std::string_view text, std::string_view name);

// Reads the journal file (and its base copy). nullopt with the reason in
// `error` when the file cannot be read at all.
std::optional<RecoveredJournal> recoverJournal(const std::filesystem::path& journal,
                                               std::string& error);

// The newest journal in the folder other than `except`, if any.
std::optional<std::filesystem::path> latestJournal(const std::filesystem::path& directory,
                                                   const std::filesystem::path& except = {});

}  // namespace orlek
