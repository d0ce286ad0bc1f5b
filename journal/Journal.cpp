#include "journal/Journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "replay/ScriptParser.h"

namespace orlek {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view journalPrefix = "session-";
constexpr std::string_view journalSuffix = ".orlek";
constexpr std::string_view baseSuffix = ".base.orlek.json";
constexpr std::string_view headerLine = "# orlek journal";
constexpr std::string_view baseField = "# base ";

bool isJournalName(const std::string& name) {
    return name.size() > journalPrefix.size() + journalSuffix.size() &&
           name.compare(0, journalPrefix.size(), journalPrefix) == 0 &&
           name.compare(name.size() - journalSuffix.size(), journalSuffix.size(), journalSuffix) ==
               0;
}

// Journals sorted oldest first: the names carry the start time, zero-padded.
std::vector<fs::path> journalsIn(const fs::path& directory) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        if (isJournalName(it->path().filename().string())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

fs::path baseOf(const fs::path& journal) {
    std::string name = journal.filename().string();
    name.resize(name.size() - journalSuffix.size());
    return journal.parent_path() / (name + std::string(baseSuffix));
}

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

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file's name is durable only once its folder is synced.
void syncDirectory(const fs::path& directory) {
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

bool writeFileSynced(const fs::path& path, std::string_view bytes) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    const bool ok = writeAll(descriptor, bytes) && ::fdatasync(descriptor) == 0;
    ::close(descriptor);
    return ok;
}

void removeOldJournals(const fs::path& directory, std::size_t keep) {
    std::vector<fs::path> journals = journalsIn(directory);
    if (journals.size() <= keep) return;
    journals.resize(journals.size() - keep);
    for (const fs::path& old : journals) {
        std::error_code ec;
        fs::remove(baseOf(old), ec);
        fs::remove(old, ec);
    }
}

bool endsGesture(ScriptEvent::Kind kind) {
    return kind != ScriptEvent::Kind::press && kind != ScriptEvent::Kind::motion;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

}  // namespace

fs::path journalDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return fs::path(state) / "orlek";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "state" / "orlek";
    return {};
}

std::unique_ptr<JournalWriter> JournalWriter::start(const fs::path& directory, int canvasWidth,
                                                    int canvasHeight, std::string_view base,
                                                    std::string& error) {
    if (directory.empty()) {
        error = "no folder for the journal (neither XDG_STATE_HOME nor HOME is set)";
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        error = "cannot make " + directory.string() + ": " + ec.message();
        return nullptr;
    }
    removeOldJournals(directory, keptJournals - 1);
    const std::string name = std::string(journalPrefix) + stamp();
    const fs::path path = directory / (name + std::string(journalSuffix));
    std::string header = std::string(headerLine) + "\n";
    if (!base.empty()) {
        const fs::path copy = baseOf(path);
        if (!writeFileSynced(copy, base)) {
            error = "cannot write " + copy.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        header += std::string(baseField) + copy.filename().string() + "\n";
    }
    header += "canvas " + std::to_string(canvasWidth) + " " + std::to_string(canvasHeight) + "\n";
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = "cannot make " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<JournalWriter> writer(new JournalWriter(descriptor, path));
    writer->pending_ = std::move(header);
    if (!writer->commit()) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    syncDirectory(directory);
    return writer;
}

JournalWriter::JournalWriter(int descriptor, fs::path path)
    : descriptor_(descriptor), path_(std::move(path)) {}

JournalWriter::~JournalWriter() {
    ::close(descriptor_);
}

void JournalWriter::add(std::string_view line) {
    pending_.append(line);
    pending_.push_back('\n');
}

void JournalWriter::addEvents(std::string_view script) {
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        const std::size_t first = line.find_first_not_of(" \t");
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
    if (!writeAll(descriptor_, pending_) || ::fdatasync(descriptor_) != 0) return false;
    pending_.clear();
    return true;
}

std::string pressLine(bool left, int clickCount, Point point) {
    // Counts above 3 are plain presses to the controller, as 1 and 3 are.
    const char* count = clickCount == 2 ? "2" : clickCount == 3 ? "3" : "";
    return std::string("press ") + (left ? "L" : "R") + count + " " + std::to_string(point.x) +
           " " + std::to_string(point.y);
}

std::string releaseLine(bool left, Point point) {
    return std::string("release ") + (left ? "L " : "R ") + std::to_string(point.x) + " " +
           std::to_string(point.y);
}

std::string motionLine(Point point) {
    return "motion " + std::to_string(point.x) + " " + std::to_string(point.y);
}

RecoveredJournal recoverJournalText(std::string_view text, std::string_view name) {
    RecoveredJournal recovered;
    std::vector<std::string> problems;

    // A crash in the middle of a write leaves a last line without its end.
    const std::size_t lastNewline = text.rfind('\n');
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
    recovered.linesDropped = events.size() - kept;
    std::size_t end = 0;
    if (kept > 0) {
        for (std::size_t line = 0; line < events[kept - 1].lineNumber; ++line) {
            end = trusted.find('\n', end) + 1;
        }
    }
    recovered.script = std::string(trusted.substr(0, end));
    // The header names the copy of the document the session started from.
    for (std::size_t at = 0; at < trusted.size();) {
        const std::size_t next = trusted.find('\n', at);
        const std::string_view line = trusted.substr(at, next - at);
        if (line.substr(0, baseField.size()) == baseField) {
            recovered.baseName = std::string(line.substr(baseField.size()));
            break;
        }
        if (line.empty() || line[0] != '#' || next == std::string_view::npos) break;
        at = next + 1;
    }

    std::string summary = "Recovered " + std::to_string(kept) + (kept == 1 ? " event" : " events") +
                          " from " + std::string(name);
    if (recovered.linesDropped > 0) {
        summary +=
            "; dropped " + std::to_string(recovered.linesDropped) + " of an unfinished gesture";
    }
    for (const std::string& problem : problems) summary += "; " + problem;
    recovered.summary = summary;
    return recovered;
}

std::optional<RecoveredJournal> recoverJournal(const fs::path& journal, std::string& error) {
    const std::optional<std::string> text = readFile(journal);
    if (!text) {
        error = "cannot read " + journal.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    RecoveredJournal recovered = recoverJournalText(*text, journal.filename().string());
    if (recovered.baseName.empty()) return recovered;
    const fs::path copy = journal.parent_path() / recovered.baseName;
    std::optional<std::string> base;
    // A name beside the journal only, never a path elsewhere.
    if (fs::path(recovered.baseName).has_parent_path() || !(base = readFile(copy))) {
        // Its events would act on a drawing that is not there.
        recovered.damaged = true;
        recovered.script.clear();
        recovered.events = 0;
        recovered.summary = "Cannot recover " + journal.filename().string() +
                            ": the drawing it started from (" + recovered.baseName + ") is missing";
        return recovered;
    }
    recovered.base = std::move(base);
    return recovered;
}

std::optional<fs::path> latestJournal(const fs::path& directory, const fs::path& except) {
    std::vector<fs::path> journals = journalsIn(directory);
    for (auto it = journals.rbegin(); it != journals.rend(); ++it) {
        if (*it != except) return *it;
    }
    return std::nullopt;
}

}  // namespace orlek
