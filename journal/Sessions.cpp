/*
 * Lists, describes, prunes and claims the sessions whose journals lie in one folder. Listing,
 * offering and pruning walk the ids newest first and build a SessionInfo for each one they look
 * at, which means reading its journal and often replaying it. Locks on the journal file decide who
 * may act: describe takes a shared one for the time of its read, while a SessionClaim holds an
 * exclusive one until it is destroyed. Removal by pruning goes through such a claim. The folder
 * itself is the only state shared between processes.
 */
#include "journal/Sessions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "journal/JournalFiles.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "support/Trace.h"

namespace orlek {
namespace {

namespace fs = std::filesystem;
using namespace journal_files;

// The ids of the sessions with a journal in the folder, newest first: the
// ids start with the time, zero-padded.
std::vector<std::string> sessionIds(const fs::path& directory) {
    std::vector<std::string> ids;
    std::error_code ec;
    // A folder that is missing or cannot be opened sets `ec`, and the list is then empty. An error
    // midway ends the walk with the ids found so far.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::string id = sessionOfJournalName(it->path().filename().string());
        if (!id.empty()) ids.push_back(std::move(id));
    }
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

// The descriptor still names the journal: its window may have started it
// again in place (a new file under the name) since it was opened.
bool stillNamed(int descriptor, const fs::path& journal) {
    // Device and inode together identify a file. The lock belongs to the file and not to its name,
    // so a lock on a journal since replaced would protect nothing.
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(journal.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Beside a journal whose work went on in another session: that session's id.
std::string recoveredMarkName(const std::string& id) {
    // The shared prefix lets sessionOfFileName count the mark among the session's files, so it is
    // removed with them. Without the journal suffix it is never listed as a session of its own.
    std::string name(journalPrefix);
    name.append(id).append(".recovered");
    return name;
}

std::time_t startOf(const std::string& id) {
    // The shortest usable id is a full stamp of 15 characters: 20240305-070809 gives 5 March 2024,
    // 07:08:09 UTC, held as year 124 and month 2 after the corrections below. Anything shorter or
    // unparsable gives 0, which localTime shows as "?".
    std::tm utc{};
    if (id.size() < 15 || std::sscanf(id.c_str(), "%4d%2d%2d-%2d%2d%2d", &utc.tm_year, &utc.tm_mon,
                                      &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6) {
        return 0;
    }
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return ::timegm(&utc);
}

// Whether the events after the last save (or the start) changed the
// drawing: clicks that select nothing, settings and the like are no work to
// recover.
bool drawingChanged(const RecoveredJournal& recovered) {
    if (recovered.unsavedEvents == 0) return false;
    const ParseResult parsed = parseScript(recovered.script);
    // When in doubt the answer is yes: a script that does not parse, or a base that does not open,
    // counts as changed, so the work is not taken for nothing.
    if (!parsed.ok()) return true;
    TraceSilencer quiet;
    ReplaySession replay(parsed.script);
    if (recovered.base && !replay.controller().openDocumentText(*recovered.base).empty()) {
        return true;
    }
    const auto& events = parsed.script.events;
    std::size_t next = 0;
    while (next < events.size() && events[next].lineNumber < recovered.savedAtLine) {
        replay.play(events[next++]);
    }
    const std::string saved = replay.json();
    while (next < events.size()) replay.play(events[next++]);
    return replay.json() != saved;
}

SessionInfo describe(const fs::path& directory, const std::string& id) {
    SessionInfo info;
    info.id = id;
    info.journal = journalPath(directory, id);
    info.started = startOf(id);
    // Each early return below leaves `readable` false, so a session that cannot be read or is
    // running is never offered.
    const int descriptor = openRegular(info.journal);
    if (descriptor < 0) {
        info.problem = errno == EINVAL ? "not a regular file" : std::strerror(errno);
        return info;
    }
    struct stat status {};
    // Taken before the lock is tried, so that a running session shows its last change too.
    if (::fstat(descriptor, &status) == 0) info.lastChange = status.st_mtime;
    // A shared lock only fails while the window that writes it holds its own.
    if (::flock(descriptor, LOCK_SH | LOCK_NB) != 0) {
        info.running = true;
        ::close(descriptor);
        return info;
    }
    std::string error;
    // The shared lock lasts until the close below, so no claim can begin during the read.
    const std::optional<RecoveredJournal> recovered =
        recoverJournal(descriptor, info.journal, error);
    ::close(descriptor);
    if (!recovered) {
        info.problem = error;
        return info;
    }
    // A journal that names no base copy needs none; one that names a copy is readable only when
    // the copy was found.
    info.readable = recovered->baseName.empty() || recovered->base.has_value();
    info.events = recovered->events;
    if (recovered->unsavedBase && recovered->savedAtLine == 0) {
        // The drawing it starts from is itself the work.
        info.unsavedEvents = std::max<std::size_t>(recovered->unsavedEvents, 1);
    } else if (drawingChanged(*recovered)) {
        // Otherwise the count stays 0 although events followed the save, and the session is not
        // offered.
        info.unsavedEvents = recovered->unsavedEvents;
    }
    info.drawing = !recovered->savedTo.empty() ? recovered->savedTo : recovered->opened;
    std::string reason;
    if (const std::optional<std::string> into =
            readRegular(directory / recoveredMarkName(id), reason)) {
        // Only the first line counts; markRecovered ends the id with a newline.
        info.recoveredInto = into->substr(0, into->find('\n'));
        // An empty mark still means the work was recovered. The placeholder keeps the field from
        // being empty, which offered() would read as not recovered.
        if (info.recoveredInto.empty()) info.recoveredInto.push_back('?');
    }
    return info;
}

// Every file of the session: its journal last, so that a removal cut short
// leaves a journal that says its copy is missing rather than a lone copy.
bool removeSessionFiles(const fs::path& directory, const std::string& id, std::string& error) {
    // The names are gathered first, so the folder is not changed while it is being walked.
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Takes the copies, marks and temporary files but not the journal, which is added after
        // the loop to keep it last.
        if (sessionOfFileName(name) == id && sessionOfJournalName(name) != id) {
            files.push_back(it->path());
        }
    }
    files.push_back(journalPath(directory, id));
    bool ok = true;
    for (const fs::path& file : files) {
        // A file already gone is as good as removed. Other failures do not stop the loop, and
        // `error` keeps the last of them.
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
            error = "cannot remove " + file.string() + ": " + std::strerror(errno);
            ok = false;
        }
    }
    syncDirectory(directory);
    return ok;
}

std::string localTime(std::time_t time) {
    if (time == 0) return "?";
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

std::vector<SessionInfo> listSessions(const fs::path& directory) {
    std::vector<SessionInfo> sessions;
    for (const std::string& id : sessionIds(directory)) sessions.push_back(describe(directory, id));
    return sessions;
}

std::optional<SessionInfo> newestOfferedSession(const fs::path& directory,
                                                std::string_view except) {
    // The ids come newest first, so the first match is the answer and older journals are not read
    // at all.
    for (const std::string& id : sessionIds(directory)) {
        if (id == except) continue;
        SessionInfo info = describe(directory, id);
        if (info.offered()) return info;
    }
    return std::nullopt;
}

void pruneSessions(const fs::path& directory, std::size_t keep, std::string_view except) {
    // Counts only sessions that were read and have nothing to recover; the ones skipped below do
    // not use up a place. With keep at 5 and eight such sessions, the three oldest go.
    std::size_t kept = 0;
    for (const std::string& id : sessionIds(directory)) {
        if (id == except) continue;
        const SessionInfo info = describe(directory, id);
        if (info.running || info.offered()) continue;
        // Files that cannot be read (a FIFO, a link, too large) are not ours to judge.
        if (!info.problem.empty()) continue;
        if (kept < keep) {
            ++kept;
            continue;
        }
        std::string error;
        // The claim tries the exclusive lock anew, so a session that another instance took since
        // describe looked at it is left alone.
        if (auto claim = SessionClaim::take(directory, id, error)) claim->discard(error);
    }
}

std::string sessionTable(const std::vector<SessionInfo>& sessions) {
    std::string table =
        "SESSION                          STARTED              LAST CHANGE          "
        "EVENTS  DRAWING\n";
    for (const SessionInfo& session : sessions) {
        char row[160];
        // Only the columns of bounded width go through the row: an id from the folder has at most
        // 64 characters, so 160 is enough. The drawing's path may be of any length and is appended
        // as a string.
        std::snprintf(row, sizeof row, "%-32s %-20s %-20s %6zu  ", session.id.c_str(),
                      localTime(session.started).c_str(), localTime(session.lastChange).c_str(),
                      session.unsavedEvents);
        std::string drawing = session.drawing.empty() ? "(new drawing)" : session.drawing;
        table += row + drawing + "\n";
    }
    return table;
}

std::unique_ptr<SessionClaim> SessionClaim::take(const fs::path& directory,
                                                 std::string_view session, std::string& error) {
    // The id must come back unchanged from the journal name built with it. For "../x" the last
    // part of the path is "x.orlek", which holds no id, so it is refused before any file is
    // opened.
    if (sessionOfJournalName(journalPath(directory, session).filename().string()) != session) {
        error = std::string(session);
        error.insert(error.begin(), '\'');
        error.append("' is not a session id");
        return nullptr;
    }
    const fs::path journal = journalPath(directory, session);
    const int descriptor = openRegular(journal);
    if (descriptor < 0) {
        error = errno == ENOENT   ? "no session " + std::string(session)
                : errno == EINVAL ? journal.string() + " is not a regular file"
                                  : "cannot read " + journal.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // The lock comes first and the name is checked under it. The other way round, the journal
    // could be replaced between the check and the lock.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || !stillNamed(descriptor, journal)) {
        ::close(descriptor);
        error = "session " + std::string(session) + " is still running";
        return nullptr;
    }
    // From here the claim owns the descriptor and closes it.
    return std::unique_ptr<SessionClaim>(
        new SessionClaim(directory, std::string(session), descriptor));
}

// journal_ is built from directory_ and session_, so both must stay declared before it in the
// class.
SessionClaim::SessionClaim(fs::path directory, std::string session, int descriptor)
    : directory_(std::move(directory)),
      session_(std::move(session)),
      journal_(journalPath(directory_, session_)),
      descriptor_(descriptor) {}

// Closing the descriptor also gives up the lock.
SessionClaim::~SessionClaim() {
    ::close(descriptor_);
}

std::optional<RecoveredJournal> SessionClaim::recover(std::string& error) const {
    // Reads through the locked descriptor rather than opening the name again, so it is the claimed
    // file that is read.
    return recoverJournal(descriptor_, journal_, error);
}

void SessionClaim::markRecovered(std::string_view into) {
    // A mark beside the journal, which stays as it was.
    std::string error;
    ::unlink((directory_ / recoveredMarkName(session_)).c_str());
    // writeNewFile refuses a name that exists, hence the unlink before it. Without a mark the
    // session would be offered again, so its files are removed instead.
    if (!writeNewFile(directory_, recoveredMarkName(session_), std::string(into) + "\n", error)) {
        removeSessionFiles(directory_, session_, error);
    }
}

bool SessionClaim::discard(std::string& error) {
    // The lock is still held while the files go, and until the claim is destroyed.
    return removeSessionFiles(directory_, session_, error);
}

}  // namespace orlek
