#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Point.h"
#include "stroke/RecognitionSwitches.h"
#include "stroke/RecognizerParameters.h"

namespace orlek {

// A session written down as it goes, as a replay script, so that a crash, a
// kill or a lost power supply costs at most the gesture under way.
//
// A session is one run of the window. Its journal is one script file,
// session-ID.orlek, in the journal folder; the id is the start time (UTC),
// the process id and a sequence. The running window holds a lock on its
// journal for its whole life, so no other instance touches it. When the
// drawing is replaced (a document opened, a session recovered) the journal
// starts again in place: a new file takes the name in one rename. When the
// drawing comes from a document, the journal's header names a copy of its
// bytes beside it (session-ID.base.orlek.json, later session-ID.base-N...),
// so the journal recovers even when the original has changed or gone.
// `orlek-replay --open BASE JOURNAL` plays it like any script.
//
// The script starts with every tuner setting in force, so it replays the
// same whatever the options of the program that reads it. Comment lines
// the script parser ignores mark where the drawing was saved and where
// journaling stopped.

// $XDG_STATE_HOME/orlek, or ~/.local/state/orlek when it is unset or not an
// absolute path; empty when neither can be found.
std::filesystem::path journalDirectory();

// The tuner's sliders and switches as script lines ("tune NAME VALUE").
std::string settingsScript(const RecognizerParameters& parameters,
                           const RecognitionSwitches& switches);

// What a journal starts from.
struct JournalStart {
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::string_view base;      // the document's text; empty: an empty drawing
    std::string_view origin;    // the file it was read from, shown in the session list
    std::string_view settings;  // settingsScript of the settings in force
    // The base is a drawing not saved anywhere (the work of the session so
    // far), so the journal is worth recovering with no event after it.
    bool unsavedBase = false;
};

class JournalWriter {
  public:
    // Starts a new session's journal in `directory` (made, 0700, when
    // missing). nullptr with the reason in `error` when the folder or the
    // files cannot be made; nothing is left behind then.
    static std::unique_ptr<JournalWriter> start(const std::filesystem::path& directory,
                                                const JournalStart& from, std::string& error);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Starts this session's journal again from another drawing, all or
    // nothing: on failure the journal stays as it was (the reason in
    // `error`). Lines kept and not committed are dropped.
    bool restart(const JournalStart& from, std::string& error);

    // Keeps one script line (without its newline) for the next commit.
    void add(std::string_view line);
    // Keeps the event lines of a script (not its comments nor canvas line).
    void addEvents(std::string_view script);
    // Writes the kept lines and syncs them to the disk, all or nothing: at
    // the end of every gesture and command. Costs what the lines cost,
    // whatever the drawing. False when the write failed: the file is cut
    // back to its last commit and the lines stay kept for the next one.
    bool commit();
    // Why the last commit failed; empty after a commit that succeeded.
    const std::string& failure() const { return failure_; }

    // Records that the drawing was saved to `file`: a session with nothing
    // done after its last save is not offered for recovery.
    bool markSaved(std::string_view file);
    // Records that the user chose to drop the work so far (e.g. quit without
    // saving): like a save, it is then not offered for recovery.
    bool markDiscarded();
    // Ends the journal where it is, saying why (the drawing was replaced by
    // one that could not be journaled): it recovers to the drawing as it was
    // here. Later lines are not kept until a restart succeeds.
    void suspend(std::string_view reason);
    bool suspended() const { return suspended_; }

    const std::filesystem::path& path() const { return path_; }
    const std::string& session() const { return session_; }

  private:
    JournalWriter(std::filesystem::path directory, std::string session);
    // Writes a locked journal with its header (and base copy) under a
    // temporary name; the descriptor, or -1.
    bool prepare(const JournalStart& from, int& descriptor, std::string& baseName,
                 std::size_t& size, std::string& error);

    std::filesystem::path directory_;
    std::string session_;
    std::filesystem::path path_;
    int descriptor_ = -1;
    std::string baseName_;  // the copy the journal names; empty without one
    unsigned baseGeneration_ = 0;
    std::size_t committed_ = 0;  // the file's length after the last good commit
    std::string pending_;
    std::string failure_;
    bool suspended_ = false;
};

// What a journal gives back.
struct RecoveredJournal {
    std::string script;               // the journal up to its last complete gesture
    std::optional<std::string> base;  // the document it started from, if any
    std::string baseName;             // the header's name of that document's copy
    std::size_t events = 0;           // events kept
    std::size_t linesDropped = 0;     // lines after the last complete gesture
    bool damaged = false;             // cut mid-line, malformed, or its base missing
    std::string summary;              // one sentence for the status bar
    // From the marks in the journal:
    std::size_t unsavedEvents = 0;  // events kept after the last save
    std::size_t savedAtLine = 0;    // the line of the last save mark, 0 without one
    bool unsavedBase = false;       // its base is work not saved anywhere
    std::string opened;             // the file the drawing was opened from, if any
    std::string savedTo;            // the file it was last saved to, if any
    std::string stopped;            // why journaling stopped, if it did
};

// The part of a journal's text that can be trusted: up to the end of its last
// complete gesture, before the first line cut off or malformed. Any bytes
// are accepted; `name` appears in the summary.
RecoveredJournal recoverJournalText(std::string_view text, std::string_view name);

// Reads the journal file (and its base copy): regular files only, never
// through a symbolic link, at most 256 MiB. nullopt with the reason in
// `error` when the file cannot be read at all.
std::optional<RecoveredJournal> recoverJournal(const std::filesystem::path& journal,
                                               std::string& error);
// The same from a journal already open (and locked) as `descriptor`.
std::optional<RecoveredJournal> recoverJournal(int descriptor, const std::filesystem::path& journal,
                                               std::string& error);

}  // namespace orlek
