#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/Journal.h"

namespace orlek {

// The sessions whose journals are in the journal folder, and what may be
// done with them. A session that is running (its window holds the lock on
// its journal) is never touched. A session with unsaved work (events after
// its last save, not recovered into another session) stays until it is
// recovered or discarded. Of the others the newest `keptSessions` stay, so
// that the folder does not grow without bound.

struct SessionInfo {
    std::string id;
    std::filesystem::path journal;
    std::time_t started = 0;     // from the id
    std::time_t lastChange = 0;  // the journal's modification time
    bool running = false;
    std::string problem;    // why the journal cannot be read; empty when it can
    bool readable = false;  // read, and its base copy is there
    std::size_t events = 0;
    std::size_t unsavedEvents = 0;  // after the last save; 0 when they left the drawing so
    std::string drawing;            // the file it was last saved to or opened from
    std::string recoveredInto;      // the session its work went on in

    // Offered for recovery: work not saved and not yet recovered.
    bool offered() const {
        return !running && readable && unsavedEvents > 0 && recoveredInto.empty();
    }
};

inline constexpr std::size_t keptSessions = 5;

// Every session in the folder, newest first.
std::vector<SessionInfo> listSessions(const std::filesystem::path& directory);
// The newest session offered for recovery, other than `except`.
std::optional<SessionInfo> newestOfferedSession(const std::filesystem::path& directory,
                                                std::string_view except = {});
// Removes the sessions not running and with nothing to recover beyond the
// newest `keep` of them, every file of each (copies, unfinished temporary
// files), the session `except` aside.
void pruneSessions(const std::filesystem::path& directory, std::size_t keep = keptSessions,
                   std::string_view except = {});
// The offered sessions as a table for a terminal: id, start, last change,
// events, drawing.
std::string sessionTable(const std::vector<SessionInfo>& sessions);

// A session taken by this process to recover or discard it: holds the lock
// on its journal until destroyed, so that no other instance takes it (or
// prunes it) meanwhile.
class SessionClaim {
  public:
    // nullptr with the reason when there is no such session, it is running or
    // another instance has it.
    static std::unique_ptr<SessionClaim> take(const std::filesystem::path& directory,
                                              std::string_view session, std::string& error);
    ~SessionClaim();
    SessionClaim(const SessionClaim&) = delete;
    SessionClaim& operator=(const SessionClaim&) = delete;

    const std::string& session() const { return session_; }
    const std::filesystem::path& journal() const { return journal_; }
    // The journal as recovery reads it.
    std::optional<RecoveredJournal> recover(std::string& error) const;
    // Its work now lives on in session `into`, whose journal holds it: the
    // session is no longer offered. Marked in its journal, or, when that
    // cannot be written, removed.
    void markRecovered(std::string_view into);
    // Removes every file of the session.
    bool discard(std::string& error);

  private:
    SessionClaim(std::filesystem::path directory, std::string session, int descriptor);

    std::filesystem::path directory_;
    std::string session_;
    std::filesystem::path journal_;
    int descriptor_;
};

}  // namespace orlek
