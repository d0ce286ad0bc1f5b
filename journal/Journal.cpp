/*
 * Writes a drawing session to disk as a replay script and turns such a script back into something
 * that can be replayed. A writer is made by start, which builds the file with its header under a
 * hidden name and then links it into place. After that, lines collect in memory through add and
 * addEvents and reach the file through commit, at the offset of the last good commit. Replacing
 * the drawing goes through restart, or through suspend when journaling has to stop. Recovery works
 * on the text alone: it cuts at damage, then at the last finished gesture, and reads the comment
 * marks to tell saved work from unsaved.
 */
#include "journal/Journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "journal/JournalFiles.h"
#include "replay/ScriptParser.h"
#include "stroke/TunerSettings.h"

namespace orlek {
namespace {

namespace fs = std::filesystem;
using namespace journal_files;

// These strings are the file format shared by prepare and the mark methods, which write them, and
// recoverJournalText, which matches them. Fields ending in a space are followed by a value;
// changing any text leaves existing journals unread in that respect.
constexpr std::string_view headerLine = "# orlek journal";
constexpr std::string_view sessionField = "# session ";
constexpr std::string_view baseField = "# base ";
constexpr std::string_view openedField = "# opened ";
constexpr std::string_view unsavedBaseField = "# base not saved";
// Marks after the header.
constexpr std::string_view savedMark = "# saved ";
constexpr std::string_view stoppedMark = "# journal stopped: ";
constexpr std::string_view discardedMark = "# discarded";

// Gives a name part such as 20250102-030405-0000001234-0000: UTC time, process id, sequence. The
// sequence tells apart calls made within the same second, and the zero padding keeps names in time
// order when sorted as text.
std::string stamp() {
    static unsigned sequence = 0;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    char rest[48];
    std::snprintf(rest, sizeof rest, "-%010ld-%04u", static_cast<long>(getpid()),
                  sequence++ % 10000);
    return std::string(text) + rest;
}

// A mark's text on one line: a file name may hold anything.
std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative, pass
        // the test for control characters, and turn UTF-8 names into question marks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return line;
}

// Only press and motion leave a gesture open. Any other kind, settings and repaints included,
// counts as a point where recovery may stop.
bool endsGesture(ControllerEvent::Kind kind) {
    return kind != ControllerEvent::Kind::press && kind != ControllerEvent::Kind::motion;
}

// A slider's whole position, as the tuner shows it.
}  // namespace

fs::path journalDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return fs::path(state) / "orlek";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "state" / "orlek";
    // The empty path is the signal JournalWriter::start turns into its error about missing
    // variables.
    return {};
}

std::string settingsScript(const RecognizerParameters& parameters,
                           const RecognitionSwitches& switches) {
    std::string script;
    // The setting is recorded as its index in the table being walked, so the loops below must pass
    // the table position. A setting that formatEvent gives no line for is left out of the script.
    const auto append = [&](ControllerEvent::Kind kind, std::size_t setting, long value) {
        ControllerEvent event;
        event.kind = kind;
        event.setting = static_cast<std::uint8_t>(setting);
        event.value = static_cast<int>(value);
        if (const std::optional<std::string> line = formatEvent(event)) {
            script.append(*line).push_back('\n');
        }
    };
    for (std::size_t i = 0; i < std::size(tunerSettings); ++i) {
        // Slider values go into the event as whole numbers, so a field of 2.6 is written as 3.
        append(ControllerEvent::Kind::slide, i, std::lround(parameters.*(tunerSettings[i].field)));
    }
    for (std::size_t i = 0; i < std::size(switchSettings); ++i) {
        append(ControllerEvent::Kind::tune, i, switches.*(switchSettings[i].field) ? 1 : 0);
    }
    return script;
}

std::unique_ptr<JournalWriter> JournalWriter::start(const fs::path& directory,
                                                    const JournalStart& from, std::string& error) {
    if (directory.empty()) {
        error = "no folder for the journal (neither XDG_STATE_HOME nor HOME is set)";
        return nullptr;
    }
    if (!makeDirectories(directory, error)) return nullptr;
    // Names never collide: the stamp holds the process id and a sequence,
    // and a name already taken (another system's process) takes the next.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Each attempt needs a new writer, because the session id and the path made from it are
        // fixed at construction. Until the link succeeds its descriptor_ stays -1, so dropping the
        // writer closes nothing and the open file is still this function's to close.
        std::unique_ptr<JournalWriter> writer(new JournalWriter(directory, stamp()));
        int descriptor = -1;
        std::string baseName;
        std::size_t size = 0;
        if (!writer->prepare(from, descriptor, baseName, size, error)) return nullptr;
        const fs::path temporary = directory / ("." + writer->path_.filename().string() + ".new");
        // The journal appears whole, locked, and never over another's.
        if (::link(temporary.c_str(), writer->path_.c_str()) != 0) {
            // Taken at once, since the unlink and close calls that follow may change errno.
            const int reason = errno;
            ::unlink(temporary.c_str());
            ::close(descriptor);
            // The base copy carries the session id of this attempt. The next attempt writes its
            // own, so this one would be left without a journal.
            if (!baseName.empty()) ::unlink((directory / baseName).c_str());
            if (reason == EEXIST) continue;
            error = "cannot make " + writer->path_.string() + ": " + std::strerror(reason);
            return nullptr;
        }
        ::unlink(temporary.c_str());
        syncDirectory(directory);
        writer->descriptor_ = descriptor;
        writer->baseName_ = std::move(baseName);
        writer->committed_ = size;
        return writer;
    }
    error = "no free journal name in " + directory.string();
    return nullptr;
}

// path_ is computed from directory_ and session_, not from the moved parameters, so those two
// members must stay declared before it.
JournalWriter::JournalWriter(fs::path directory, std::string session)
    : directory_(std::move(directory)),
      session_(std::move(session)),
      path_(journalPath(directory_, session_)) {}

JournalWriter::~JournalWriter() {
    // Closing the descriptor also gives up the flock lock, which is what marks the journal as in
    // use.
    if (descriptor_ >= 0) ::close(descriptor_);
}

namespace {

// ".NAME.new": where a journal is made before it takes its name. Built by
// appending: GCC 12 warns wrongly (-Wrestrict) about "." + string + ".new".
std::string hiddenNew(const fs::path& path) {
    std::string name = ".";
    name += path.filename().string();
    name += ".new";
    return name;
}

}  // namespace

// On success the caller owns the open locked descriptor, the hidden file and the base copy, and
// must either put the file in place or remove all three. On failure they are already closed and
// removed, and the descriptor value must not be used.
bool JournalWriter::prepare(const JournalStart& from, int& descriptor, std::string& baseName,
                            std::size_t& size, std::string& error) {
    // A leftover with this name is removed first; otherwise O_EXCL would make the open fail.
    const fs::path temporary = directory_ / hiddenNew(path_);
    ::unlink(temporary.c_str());
    descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = "cannot make " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    // Held for the session's life; taken before the name appears.
    ::flock(descriptor, LOCK_EX);
    std::string header =
        std::string(headerLine) + "\n" + std::string(sessionField) + session_ + "\n";
    if (!from.origin.empty()) header += std::string(openedField) + oneLine(from.origin) + "\n";
    baseName.clear();
    if (!from.base.empty()) {
        const std::string stem = std::string(journalPrefix) + session_ + ".base";
        // The first copy has no number, the next ends in .base-1.orlek.json, then .base-2. A new
        // name is needed on restart because the journal still in place names the old copy until
        // the rename, and must stay recoverable if anything fails.
        baseName = baseGeneration_ == 0
                       ? stem + ".orlek.json"
                       : stem + "-" + std::to_string(baseGeneration_) + ".orlek.json";
        ++baseGeneration_;
        if (!writeNewFile(directory_, baseName, from.base, error)) {
            ::close(descriptor);
            ::unlink(temporary.c_str());
            baseName.clear();
            return false;
        }
        header += std::string(baseField) + baseName + "\n";
        if (from.unsavedBase) header += std::string(unsavedBaseField) + "\n";
    }
    // This is the first line without a leading '#', and recoverJournalText ends the header there.
    // Base and opened fields written after it would be ignored.
    header += "canvas " + std::to_string(from.canvasWidth) + " " +
              std::to_string(from.canvasHeight) + "\n";
    header += from.settings;
    // The content is synced before the file gets its real name, so that name does not come to
    // stand for a header that is still unwritten.
    if (!writeAll(descriptor, header) || ::fdatasync(descriptor) != 0) {
        error = "cannot write " + path_.string() + ": " + std::strerror(errno);
        ::close(descriptor);
        ::unlink(temporary.c_str());
        if (!baseName.empty()) ::unlink((directory_ / baseName).c_str());
        baseName.clear();
        return false;
    }
    // Becomes committed_, the offset where the first commit writes.
    size = header.size();
    return true;
}

bool JournalWriter::restart(const JournalStart& from, std::string& error) {
    int descriptor = -1;
    std::string baseName;
    std::size_t size = 0;
    if (!prepare(from, descriptor, baseName, size, error)) return false;
    const fs::path temporary = directory_ / hiddenNew(path_);
    // The lock moves with the name: the new file is locked before it takes it.
    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        error = "cannot replace " + path_.string() + ": " + std::strerror(errno);
        ::close(descriptor);
        ::unlink(temporary.c_str());
        if (!baseName.empty()) ::unlink((directory_ / baseName).c_str());
        return false;
    }
    syncDirectory(directory_);
    // The old copy belonged to the journal just replaced.
    if (!baseName_.empty()) ::unlink((directory_ / baseName_).c_str());
    ::close(descriptor_);
    // The members change only after the rename has succeeded, so every earlier return leaves the
    // writer on its old file with its pending lines intact.
    descriptor_ = descriptor;
    baseName_ = std::move(baseName);
    committed_ = size;
    pending_.clear();
    failure_.clear();
    // The one place where a suspended writer starts keeping lines again.
    suspended_ = false;
    return true;
}

void JournalWriter::add(std::string_view line) {
    if (suspended_) return;
    pending_.append(line);
    pending_.push_back('\n');
}

void JournalWriter::addEvents(std::string_view script) {
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        // Without a newline, end is npos and substr takes all that remains, so an unfinished last
        // line is kept too.
        const std::string_view line = script.substr(0, end);
        const std::size_t first = line.find_first_not_of(" \t");
        // Leading blanks are skipped for the test, but the line is kept as it stands. The canvas
        // line is left out because prepare has already written the journal's own.
        if (first != std::string_view::npos && line[first] != '#' &&
            line.substr(first, 7) != "canvas ") {
            add(line);
        }
        if (end == std::string_view::npos) break;
        script.remove_prefix(end + 1);
    }
}

bool JournalWriter::commit() {
    if (pending_.empty()) return true;
    // Written at the end of the last good commit, so that a write cut short
    // before (a full disk, a size limit) is overwritten, never followed.
    std::string_view rest = pending_;
    // With committed_ at 400 and 60 bytes pending, a write that takes 25 leaves at at 425 and 35
    // bytes to go. committed_ itself does not move until everything is synced.
    auto at = static_cast<off_t>(committed_);
    bool ok = true;
    while (ok && !rest.empty()) {
        const ssize_t written = ::pwrite(descriptor_, rest.data(), rest.size(), at);
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again at
            // the same offset.
            if (errno == EINTR) continue;
            ok = false;
        } else {
            rest.remove_prefix(static_cast<std::size_t>(written));
            at += written;
        }
    }
    // Skipped after a failed write, so errno still holds the write's reason below. If the sync
    // itself fails, all the pending lines are written again from the same offset next time.
    ok = ok && ::fdatasync(descriptor_) == 0;
    if (!ok) {
        failure_ = std::strerror(errno);
        // A torn tail would read as damage and hide every later commit.
        ::ftruncate(descriptor_, static_cast<off_t>(committed_));
        return false;
    }
    // Must come before the clear, which would make the size zero.
    committed_ += pending_.size();
    pending_.clear();
    if (!failure_.empty()) {
        // An earlier cut may have left bytes beyond what is written now.
        ::ftruncate(descriptor_, static_cast<off_t>(committed_));
        failure_.clear();
    }
    return true;
}

bool JournalWriter::markSaved(std::string_view file) {
    // The mark goes after the lines already pending, in the same commit. Recovery compares line
    // numbers, so those earlier events count as saved and later ones do not.
    add(std::string(savedMark) + oneLine(file));
    return commit();
}

bool JournalWriter::markDiscarded() {
    add(discardedMark);
    return commit();
}

void JournalWriter::suspend(std::string_view reason) {
    if (suspended_) return;
    // What is kept belongs to the drawing now gone: it is written before the mark.
    add(std::string(stoppedMark) + oneLine(reason));
    commit();
    // After a failed commit the lines would still be pending, and a later commit would write them.
    // The flag is set last because add ignores lines once it is on.
    pending_.clear();
    suspended_ = true;
}

RecoveredJournal recoverJournalText(std::string_view text, std::string_view name) {
    RecoveredJournal recovered;
    std::vector<std::string> problems;

    // A crash in the middle of a write leaves a last line without its end.
    const std::size_t lastNewline = text.rfind('\n');
    // Text without any newline gives an empty view and counts as cut off. Empty text is not
    // damaged; it recovers zero events.
    const std::string_view whole = lastNewline == std::string_view::npos
                                       ? std::string_view{}
                                       : text.substr(0, lastNewline + 1);
    if (whole.size() < text.size()) {
        problems.push_back("its last line was cut off");
        recovered.damaged = true;
    }

    // Everything before the first malformed line.
    std::string_view trusted = whole;
    ParseResult parsed = parseScript(trusted);
    if (!parsed.ok()) {
        const std::size_t bad = parsed.error->lineNumber;
        std::size_t cut = 0;
        for (std::size_t line = 1; line < bad; ++line) cut = trusted.find('\n', cut) + 1;
        problems.push_back("line " + std::to_string(bad) + " is damaged (" + parsed.error->message +
                           ")");
        recovered.damaged = true;
        trusted = trusted.substr(0, cut);
        parsed = parseScript(trusted);
    }

    // Up to the end of the last complete gesture.
    const auto& events = parsed.script.events;
    std::size_t kept = events.size();
    while (kept > 0 && !endsGesture(events[kept - 1].kind)) --kept;
    recovered.events = kept;
    // Counts parsed events after the last finished gesture. Lines lost to damage are not included,
    // since they were cut away before.
    recovered.linesDropped = events.size() - kept;
    std::size_t end = 0;
    if (kept > 0) {
        // Event line numbers start at 1, so stepping over as many newlines as the last kept
        // event's number puts end just past that line.
        for (std::size_t line = 0; line < events[kept - 1].lineNumber; ++line) {
            end = trusted.find('\n', end) + 1;
        }
    }
    recovered.script = std::string(trusted.substr(0, end));
    // The header names the copy of the document the session started from
    // and the file it came from; marks further down say what became of it.
    bool inHeader = true;
    std::size_t lastSave = 0;
    std::size_t lineNumber = 0;
    // Walks all of the trusted text, not just the kept script, because a save or stop mark may
    // stand after the last kept event.
    for (std::size_t at = 0; at < trusted.size();) {
        const std::size_t next = trusted.find('\n', at);
        const std::string_view line = trusted.substr(at, next - at);
        ++lineNumber;
        if (line.empty() || line[0] != '#') inHeader = false;
        // Must be tested before the base field: this line also starts with "# base ", and would
        // otherwise be read as a copy named "not saved".
        if (inHeader && line == unsavedBaseField) {
            recovered.unsavedBase = true;
        } else if (inHeader && line.starts_with(baseField)) {
            recovered.baseName = std::string(line.substr(baseField.size()));
        } else if (inHeader && line.starts_with(openedField)) {
            recovered.opened = std::string(line.substr(openedField.size()));
        } else if (line.starts_with(savedMark) && lineNumber > lastSave) {
            lastSave = lineNumber;
            recovered.savedTo = std::string(line.substr(savedMark.size()));
        } else if (line == discardedMark) {
            // Counts as a save for the events before it, but savedTo keeps the last file really
            // written.
            lastSave = lineNumber;
        } else if (line.starts_with(stoppedMark)) {
            recovered.stopped = std::string(line.substr(stoppedMark.size()));
        }
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    recovered.savedAtLine = lastSave;
    recovered.unsavedEvents = static_cast<std::size_t>(std::count_if(
        events.begin(), events.begin() + static_cast<std::ptrdiff_t>(kept),
        [&](const ControllerEvent& event) {
            // Settings and repaints leave the drawing as it is.
            return event.lineNumber > lastSave && event.kind != ControllerEvent::Kind::tune &&
                   event.kind != ControllerEvent::Kind::slide &&
                   event.kind != ControllerEvent::Kind::expose;
        }));

    std::string summary = "Recovered " + std::to_string(kept) + (kept == 1 ? " event" : " events") +
                          " from " + std::string(name);
    if (recovered.linesDropped > 0) {
        summary +=
            "; dropped " + std::to_string(recovered.linesDropped) + " of an unfinished gesture";
    }
    for (const std::string& problem : problems) summary += "; " + problem;
    if (!recovered.stopped.empty()) {
        summary += "; its journal stopped there (" + recovered.stopped + ")";
    }
    recovered.summary = summary;
    return recovered;
}

std::optional<RecoveredJournal> recoverJournal(int descriptor, const fs::path& journal,
                                               std::string& error) {
    std::string reason;
    const std::optional<std::string> text = readDescriptor(descriptor, reason);
    if (!text) {
        error = "cannot read " + journal.string() + ": " + reason;
        return std::nullopt;
    }
    RecoveredJournal recovered = recoverJournalText(*text, journal.filename().string());
    // A journal that names no base started from an empty drawing, so its script is enough by
    // itself.
    if (recovered.baseName.empty()) return recovered;
    std::optional<std::string> base;
    // A name beside the journal only, never a path elsewhere.
    if (recovered.baseName.find('/') == std::string::npos && recovered.baseName != "." &&
        recovered.baseName != "..") {
        base = readRegular(journal.parent_path() / recovered.baseName, reason);
    }
    // This still returns a result rather than nullopt, because the journal itself was readable;
    // the caller learns of the loss from damaged and the summary.
    if (!base) {
        // Its events would act on a drawing that is not there.
        recovered.damaged = true;
        recovered.script.clear();
        recovered.events = 0;
        recovered.unsavedEvents = 0;
        recovered.summary = "Cannot recover " + journal.filename().string() +
                            ": the drawing it started from (" + recovered.baseName + ") is missing";
        return recovered;
    }
    recovered.base = std::move(base);
    return recovered;
}

std::optional<RecoveredJournal> recoverJournal(const fs::path& journal, std::string& error) {
    const int descriptor = openRegular(journal);
    if (descriptor < 0) {
        // openRegular's EINVAL is reported as a file of the wrong type; other errors use the
        // system's text.
        error = "cannot read " + journal.string() + ": " +
                (errno == EINVAL ? "not a regular file" : std::strerror(errno));
        return std::nullopt;
    }
    // The other overload leaves the descriptor open for its caller, so it is closed here whether
    // or not the read succeeded.
    std::optional<RecoveredJournal> recovered = recoverJournal(descriptor, journal, error);
    ::close(descriptor);
    return recovered;
}

}  // namespace orlek
