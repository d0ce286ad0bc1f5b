/*
 * Exercises the session journal from both ends: texts damaged by hand are recovered in memory, and
 * real journal files are written, restarted, pruned and claimed in a scratch folder. A test on
 * files calls start, add and commit, then reads the same path back with recoverJournal, often
 * while the writer is still open; resetting the writer stands for the end of the program. Strokes
 * from gesture() are three events each, so an event count tells how many strokes survived.
 * Refusals by the disk are staged in a forked child, because a file size limit holds for a whole
 * process.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "journal/Journal.h"
#include "journal/Sessions.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "support/Trace.h"

namespace orlek {
namespace {

namespace fs = std::filesystem;

// Two complete gestures: a stroke and a colour command.
constexpr std::string_view header = "# orlek journal\ncanvas 640 480\n";
constexpr std::string_view stroke = "press L 10 10\nmotion 20 10\nmotion 30 10\nrelease L 30 10\n";
constexpr std::string_view colour = "cmd color 255 0 0\n";

std::string journal(std::string_view tail) {
    return std::string(header) + std::string(stroke) + std::string(colour) + std::string(tail);
}

// One journal text and what recovery must make of it. A line cut short is no event, so it shows in
// `damaged` and not in `dropped`: "press R 30 10\nmotion 31 1" gives dropped 1, the press, and
// damaged true. Two whole lines with no release give dropped 2 and damaged false, since the text
// itself is sound.
struct Damage {
    const char* what;
    std::string text;
    std::size_t events;   // kept
    std::size_t dropped;  // events of an unfinished gesture
    bool damaged;
    // An empty scriptEnd matches any script, so those rows rest on the event counts alone.
    std::string scriptEnd;    // the recovered script ends so
    const char* summaryPart;  // the summary says this
};

TEST(JournalRecovery, KeepsEverythingUpToTheLastCompleteGestureAndSaysWhy) {
    // Reading stops for good at the first damaged line. The "cmd clear" after the garbage and
    // after the zeros would parse, yet the count stays 5, because events played after a gap could
    // act on a drawing that never was.
    const Damage cases[] = {
        {"whole", journal(""), 5, 0, false, std::string(colour), "Recovered 5 events from j"},
        {"cut mid-line", journal("press R 30 1"), 5, 0, true, std::string(colour),
         "its last line was cut off"},
        {"cut after a press", journal("press R 30 10\nmotion 31 1"), 5, 1, true,
         std::string(colour), "dropped 1 of an unfinished gesture"},
        {"unfinished gesture", journal("press L 1 1\nmotion 2 2\n"), 5, 2, false,
         std::string(colour), "dropped 2 of an unfinished gesture"},
        {"garbage line", journal("pr\x01ss L 1 1\ncmd clear\n"), 5, 0, true, std::string(colour),
         "line 8 is damaged"},
        {"zeros from a lost block", journal(std::string(40, '\0') + "\ncmd clear\n"), 5, 0, true,
         std::string(colour), "line 8 is damaged"},
        {"damage inside the stroke", std::string(header) + "press L 10 10\nmot#on 20\n", 0, 1, true,
         "", "line 4 is damaged"},
        {"empty file", "", 0, 0, false, "", "Recovered 0 events"},
        {"header only", std::string(header), 0, 0, false, "", "Recovered 0 events"},
        {"no newline at all", "press L 1", 0, 0, true, "", "its last line was cut off"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        const RecoveredJournal r = recoverJournalText(c.text, "j");
        EXPECT_EQ(r.events, c.events);
        EXPECT_EQ(r.linesDropped, c.dropped);
        EXPECT_EQ(r.damaged, c.damaged);
        EXPECT_NE(r.summary.find(c.summaryPart), std::string::npos) << r.summary;
        // Without this the subtraction in the next line would wrap around for a script shorter
        // than its expected end.
        ASSERT_GE(r.script.size(), c.scriptEnd.size());
        EXPECT_EQ(r.script.substr(r.script.size() - c.scriptEnd.size()), c.scriptEnd);
        // What is kept is a sound script with exactly the kept events.
        const ParseResult parsed = parseScript(r.script);
        // This holds for the empty text too: what recovery returns for it must still parse, with
        // no events.
        ASSERT_TRUE(parsed.ok()) << r.script;
        EXPECT_EQ(parsed.script.events.size(), c.events);
    }
}

// The cut moves one byte at a time from the empty text to the whole journal, so it falls inside
// the header, inside words and numbers, and on both sides of each newline.
TEST(JournalRecovery, EveryCutOfAJournalRecoversAPrefixOfIt) {
    const std::string whole = journal("press R 30 10\nmotion 40 20\nrelease R 40 20\n");
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const RecoveredJournal r = recoverJournalText(whole.substr(0, length), "j");
        // Only as many bytes as were recovered are compared. A recovery that keeps less passes,
        // one that alters, adds or reorders a byte does not.
        EXPECT_EQ(whole.compare(0, r.script.size(), r.script), 0) << length;
        EXPECT_TRUE(parseScript(r.script).ok()) << length;
    }
}

// Gives a test a folder path of its own, but does not create the folder: JournalWriter::start has
// to do that. Tests that put files there first create it themselves.
class JournalFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, the test name keeps tests
        // within one program apart.
        folder = fs::temp_directory_path() /
                 ("orlek-journal-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder under the same process id.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

// With no arguments this describes a session with no drawing to start from and no settings. A base
// is the text of the drawing that the events are to be played on.
JournalStart from(std::string_view base = {}, std::string_view settings = {}) {
    JournalStart start;
    start.canvasWidth = 640;
    start.canvasHeight = 480;
    start.base = base;
    start.settings = settings;
    return start;
}

// One finished stroke, numbered so that the order of gestures shows.
std::string gesture(int i) {
    // Three events and no newline at the end, the form add() is given here; the recovered script
    // has a newline after it. The number is the x of the stroke, so gesture(7) begins with "press
    // L 7 10".
    return "press L " + std::to_string(i) + " 10\nmotion " + std::to_string(i) + " 20\nrelease L " +
           std::to_string(i) + " 20";
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The order in which a directory is iterated is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(JournalFolder, WritesOnlyWhatWasCommittedAndRecoversItWithItsBase) {
    std::string error;
    const std::string base = R"({"format": "orlek-drawing"})";
    auto writer = JournalWriter::start(folder, from(base), error);
    ASSERT_TRUE(writer) << error;
    writer->add("press L 10 10");
    writer->add("release L 10 10");
    ASSERT_TRUE(writer->commit());
    writer->add("press L 50 50");  // a gesture under way when the program died
    const fs::path path = writer->path();
    // Not offered while its window runs.
    EXPECT_FALSE(newestOfferedSession(folder));

    // The writer is still open and holds the press at 50 50. Two events and no damage show that
    // nothing of an uncommitted line has reached the file.
    std::optional<RecoveredJournal> r = recoverJournal(path, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->events, 2u);
    EXPECT_FALSE(r->damaged);
    ASSERT_TRUE(r->base);
    EXPECT_EQ(*r->base, base);
    // Ending the writer is all that changes between the session being withheld and being offered.
    writer.reset();
    ASSERT_TRUE(newestOfferedSession(folder));
    EXPECT_EQ(newestOfferedSession(folder)->journal, path);

    // The original document may change or go: the copy is what counts. The
    // copy itself gone leaves nothing to play the events on.
    fs::remove(folder / r->baseName);
    r = recoverJournal(path, error);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->damaged);
    EXPECT_EQ(r->events, 0u);
    EXPECT_NE(r->summary.find("is missing"), std::string::npos) << r->summary;
}

// What became of an earlier session, and whether later starts keep it.
enum class Fate { running, crashedUnsaved, savedThenQuit, emptyQuit, clickedOnly, recovered };

// Each case makes one old session, lets ten later ones start and prune, and then looks at whether
// the old journal is still there and whether it is the one offered.
TEST_F(JournalFolder, LaterStartsNeverRemoveARunningSessionNorUnsavedWork) {
    struct Case {
        const char* what;
        Fate fate;
        bool kept;     // after ten later sessions, each pruning at its start
        bool offered;  // for recovery
    };
    const Case cases[] = {
        {"running, with a stroke", Fate::running, true, false},
        {"killed with a stroke", Fate::crashedUnsaved, true, true},
        {"saved, then quit", Fate::savedThenQuit, false, false},
        {"nothing drawn", Fate::emptyQuit, false, false},
        {"a click that changed nothing", Fate::clickedOnly, false, false},
        {"recovered into another session", Fate::recovered, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        std::string error;
        auto old = JournalWriter::start(folder, from(), error);
        ASSERT_TRUE(old) << error;
        // Each fate begins with a committed stroke that is not saved. Those that must not have one
        // wipe the folder and start a fresh session instead.
        old->add(gesture(1));
        ASSERT_TRUE(old->commit());
        if (c.fate == Fate::savedThenQuit) {
            ASSERT_TRUE(old->markSaved("/tmp/house.orlek.json"));
        }
        if (c.fate == Fate::emptyQuit) {
            old.reset();
            fs::remove_all(folder);
            old = JournalWriter::start(folder, from(), error);
        }
        if (c.fate == Fate::clickedOnly) {
            old.reset();
            fs::remove_all(folder);
            old = JournalWriter::start(folder, from(), error);
            // These events are committed like others, but they draw nothing. The session must
            // therefore count as empty and be pruned, although its journal is not.
            old->add("press R 600 400\nrelease R 600 400");
            ASSERT_TRUE(old->commit());
        }
        // Read before the reset below, after which there is no writer to ask.
        const std::string oldId = old->session();
        // The running session keeps its writer through all ten later starts. The others end here,
        // and in the recovered case that comes before the claim is taken.
        if (c.fate != Fate::running) old.reset();
        if (c.fate == Fate::recovered) {
            auto into = JournalWriter::start(folder, from(), error);
            auto claim = SessionClaim::take(folder, oldId, error);
            ASSERT_TRUE(claim) << error;
            // The claim records which session took over the work. From then on the old journal
            // holds nothing that would be lost, so it may go like a saved one.
            claim->markRecovered(into->session());
        }
        // Later runs, each quitting without drawing; one opens a drawing,
        // which restarts its journal within the session.
        for (int i = 0; i < 10; ++i) {
            auto later = JournalWriter::start(folder, from(), error);
            ASSERT_TRUE(later) << error;
            // Pruning comes after start, so the new session's own journal already lies in the
            // folder; its id is passed along to tell it from the old ones.
            pruneSessions(folder, keptSessions, later->session());
            if (i == 3) {
                ASSERT_TRUE(later->restart(from("{}"), error)) << error;
            }
        }
        EXPECT_EQ(fs::exists(folder / ("session-" + oldId + ".orlek")), c.kept);
        const auto offered = newestOfferedSession(folder);
        // The id is compared as well, since a session being offered does not prove that it is the
        // old one.
        EXPECT_EQ(offered.has_value() && offered->id == oldId, c.offered);
        // Sessions, not files, are counted: at most the newest five beside
        // what must stay, each with at most one copy.
        std::size_t journals = 0;
        for (const std::string& name : filesIn(folder)) {
            journals += name.ends_with(".orlek") ? 1 : 0;
            EXPECT_FALSE(name.starts_with(".")) << name;
        }
        // The session that pruned last may come on top of keptSessions, and an old session that
        // must stay on top of that, hence 1 or 2 more. The lower bound catches pruning that
        // removes too much.
        EXPECT_LE(journals, keptSessions + (c.kept ? 2 : 1));
        EXPECT_GE(journals, keptSessions);
    }
}

TEST_F(JournalFolder, ASessionThatOpensADrawingKeepsOneJournalThatReplaysToIt) {
    std::string error;
    auto writer = JournalWriter::start(folder, from(), error);
    ASSERT_TRUE(writer) << error;
    writer->add(gesture(1));
    ASSERT_TRUE(writer->commit());
    const std::string document = R"({"opened": 1})";
    ASSERT_TRUE(writer->restart(from(document), error)) << error;
    writer->add(gesture(2));
    ASSERT_TRUE(writer->commit());
    // The second restart has to drop gestures 1 and 2 and also the copy made by the first.
    // Otherwise the folder would hold a third file, or the recovered count would exceed the 3
    // events of gesture 3.
    ASSERT_TRUE(writer->restart(from(R"({"opened": 2})"), error)) << error;
    writer->add(gesture(3));
    ASSERT_TRUE(writer->commit());
    // One journal and the copy of the drawing it now starts from.
    EXPECT_EQ(filesIn(folder).size(), 2u);
    auto r = recoverJournal(writer->path(), error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(*r->base, R"({"opened": 2})");
    EXPECT_EQ(r->events, 3u);
    // Opening a drawing leaves nothing unsaved; what comes after it is.
    EXPECT_EQ(r->unsavedEvents, 3u);
    ASSERT_TRUE(writer->markSaved("/x/h.orlek.json"));
    r = recoverJournal(writer->path(), error);
    EXPECT_EQ(r->unsavedEvents, 0u);
    EXPECT_EQ(r->savedTo, "/x/h.orlek.json");
    // No commit follows here: the stroke is still pending when the session is marked as discarded,
    // and must not count as unsaved work afterwards.
    writer->add(gesture(4));
    ASSERT_TRUE(writer->markDiscarded());
    r = recoverJournal(writer->path(), error);
    EXPECT_EQ(r->unsavedEvents, 0u);

    // Started again from the drawing as it is (the work so far), it is worth
    // recovering with nothing after it.
    JournalStart work = from(R"({"work": 1})");
    // A plain restart treats its drawing as saved, as the count of 3 above shows. This flag makes
    // the drawing itself unsaved work, so the session is offered although no event follows.
    work.unsavedBase = true;
    ASSERT_TRUE(writer->restart(work, error)) << error;
    const std::string id = writer->session();
    writer.reset();
    const auto offered = newestOfferedSession(folder);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->id, id);
}

// Runs `body` in a child process whose files may grow to `limit` bytes (a
// write beyond fails with EFBIG instead of ending it); true when it
// reported no failure.
template <typename Body>
bool inChildWithFileLimit(rlim_t limit, Body body) {
    // The limit and the ignored signal stay in the child, so the test program and its later tests
    // keep their own.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit bound{};
        ::getrlimit(RLIMIT_FSIZE, &bound);
        // Only the soft limit is lowered. The hard limit stays as it was, which lets
        // liftFileLimit() raise the soft one again without special rights.
        bound.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &bound);
        const int failures = body();
        // _exit() does not flush stdio buffers, and messages about failed checks would be lost
        // with them.
        std::fflush(stderr);
        ::_exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal counts as failed too. Of the number returned by the body only zero
    // or not zero gets through.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes room on the disk again within the same child, so that a writer whose commits failed can go
// on.
void liftFileLimit() {
    rlimit bound{};
    ::getrlimit(RLIMIT_FSIZE, &bound);
    bound.rlim_cur = bound.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &bound);
}

TEST_F(JournalFolder, ACommitIsAllOrNothingWhenTheDiskRefusesPartOfIt) {
    std::string error;
    std::size_t headerSize = 0;
    {
        auto probe = JournalWriter::start(folder / "probe", from(), error);
        ASSERT_TRUE(probe) << error;
        // A session without gestures has a journal of just its header. The limits below are
        // measured from there, so that the header itself still fits.
        headerSize = fs::file_size(probe->path());
    }
    // Limits that cut the journal inside a line and on line ends, while
    // gestures keep coming; then the disk has room again.
    for (rlim_t limit = headerSize + 5; limit < headerSize + 400; limit += 23) {
        SCOPED_TRACE(limit);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const bool passed = inChildWithFileLimit(limit, [&] {
            int failures = 0;
            // A failed EXPECT in the child would not reach the parent's results, so failures are
            // counted and printed, and the count is what the body returns.
            auto check = [&](bool ok, const std::string& what) {
                if (!ok) {
                    std::fprintf(stderr, "limit %ju: %s\n", static_cast<std::uintmax_t>(limit),
                                 what.c_str());
                    ++failures;
                }
            };
            std::string why;
            auto writer = JournalWriter::start(folder, from(), why);
            if (!writer) return 1;
            std::size_t committed = 0;
            bool failed = false;
            for (int i = 1; i <= 40; ++i) {
                if (i == 30) liftFileLimit();
                writer->add(gesture(i));
                const bool ok = writer->commit();
                check(ok == writer->failure().empty(), "failure() disagrees with commit()");
                failed = failed || !ok;
                // Kept lines go out with the next commit that succeeds.
                if (ok) committed = static_cast<std::size_t>(i);
                // The journal is read back after failed commits as well: bytes of a refused commit
                // must not remain as a damaged or half-written gesture.
                const auto r = recoverJournal(writer->path(), why);
                check(r && !r->damaged,
                      "damaged after gesture " + std::to_string(i) + ": " + (r ? r->summary : why));
                check(r && r->events == 3 * committed,
                      "after gesture " + std::to_string(i) + ": " + (r ? r->summary : why));
                // With nothing committed yet there is no last gesture to look for.
                if (r && r->events == 3 * committed && committed > 0) {
                    check(r->script.ends_with(gesture(static_cast<int>(committed)) + "\n"),
                          "gestures out of order");
                }
            }
            // Without one refused commit the run would have proved nothing about refusals.
            check(failed, "the limit never bit");
            check(committed == 40, "the last commits did not succeed");
            return failures;
        });
        EXPECT_TRUE(passed);
    }
}

TEST_F(JournalFolder, ADrawingThatCannotBeJournaledLeavesTheOldJournalWholeAndNoPartialCopy) {
    std::string error;
    auto writer = JournalWriter::start(folder, from(), error);
    ASSERT_TRUE(writer) << error;
    writer->add(gesture(1));
    ASSERT_TRUE(writer->commit());
    const std::string before = read(writer->path());
    const std::string big(64 * 1024, 'x');
    // The child goes on with the writer it inherited through the fork. The journal with its single
    // stroke lies far below 16 KiB, so only the 64 KiB copy meets the limit. The numbers returned
    // tell the failed steps apart for a reader of the code.
    const bool passed = inChildWithFileLimit(16 * 1024, [&] {
        std::string why;
        // The copy of the drawing does not fit: the restart fails whole.
        if (writer->restart(from(big), why) || why.empty()) return 1;
        if (read(writer->path()) != before) return 2;
        // The journal must be alone in the folder, with no beginning of the copy beside it.
        for (const std::string& name : filesIn(folder)) {
            if (name != writer->path().filename().string()) {
                std::fprintf(stderr, "left behind: %s\n", name.c_str());
                return 3;
            }
        }
        // The events of the new drawing must not land on the old one's journal.
        writer->suspend("opened big.orlek.json: " + why);
        // Once suspended, the writer still accepts gestures and reports success, but does not
        // record them. The 3 events found afterwards are those of gesture 1, and the summary gives
        // the reason passed to suspend().
        writer->add(gesture(2));
        if (!writer->commit()) return 4;
        const auto r = recoverJournal(writer->path(), why);
        if (!r || r->events != 3 || r->damaged) return 5;
        if (r->summary.find("opened big.orlek.json") == std::string::npos) return 6;
        return 0;
    });
    EXPECT_TRUE(passed);
}

// A script replays the same only if it carries the settings it was drawn under. The journal is
// therefore written with one set, and played in a session that was deliberately set to another.
TEST_F(JournalFolder, AJournalStartsWithEverySettingAndReplaysTheSameWhateverTheReader) {
    RecognizerParameters parameters;
    parameters.connectionTolerance = 7;
    parameters.mergeTolerance = 3;
    RecognitionSwitches switches;
    switches.refined = true;
    switches.parallels = false;
    const std::string settings = settingsScript(parameters, switches);
    std::string error;
    auto writer = JournalWriter::start(folder, from({}, settings), error);
    ASSERT_TRUE(writer) << error;
    writer->add(gesture(1));
    ASSERT_TRUE(writer->commit());
    const auto r = recoverJournal(writer->path(), error);
    ASSERT_TRUE(r) << error;
    const ParseResult parsed = parseScript(r->script);
    ASSERT_TRUE(parsed.ok());
    // The reader starts otherwise: every setting is set by the journal.
    TraceSilencer quiet;
    ReplaySession replay(parsed.script);
    replay.controller().switches().refined = false;
    replay.controller().switches().parallels = true;
    replay.controller().parameters().connectionTolerance = 30;
    // splitTolerance was left at its default in `parameters`. The journal has to state it all the
    // same, or the reader's own value would survive the replay.
    replay.controller().parameters().splitTolerance = 2;
    replay.playAll(parsed.script.events);
    EXPECT_EQ(replay.controller().switches(), switches);
    const RecognizerParameters& got = replay.controller().parameters();
    EXPECT_EQ(got.connectionTolerance, parameters.connectionTolerance);
    EXPECT_EQ(got.angleTolerance, parameters.angleTolerance);
    EXPECT_EQ(got.splitTolerance, parameters.splitTolerance);
    EXPECT_EQ(got.mergeTolerance, parameters.mergeTolerance);
    // Settings are no work of their own.
    EXPECT_EQ(r->unsavedEvents, 3u);
}

TEST_F(JournalFolder, MakesItsFoldersPrivateAndLeavesTheUsersAlone) {
    const fs::path existing = folder / "state";
    fs::create_directories(existing);
    // Set explicitly, because the mode given by create_directories depends on the umask of whoever
    // runs the tests.
    fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // Under this mask a folder created with default permissions would be open for others to read.
    // Owner-only folders thus prove that the mode was chosen and not inherited. The old mask is
    // put back before the first check can end the test.
    const mode_t mask = ::umask(022);
    std::string error;
    auto writer = JournalWriter::start(existing / "deeper" / "orlek", from(), error);
    ::umask(mask);
    ASSERT_TRUE(writer) << error;
    auto mode = [](const fs::path& path) { return fs::status(path).permissions(); };
    EXPECT_EQ(mode(existing / "deeper"), fs::perms::owner_all);
    EXPECT_EQ(mode(existing / "deeper" / "orlek"), fs::perms::owner_all);
    EXPECT_EQ(mode(existing), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(mode(writer->path()) & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}

// Both entries bear valid session names but are not regular files. They have to be listed with a
// problem, never opened for recovery, and left where they are.
TEST_F(JournalFolder, HostileFilesInTheFolderAreNeitherFollowedNorWaitedOn) {
    std::string error;
    fs::create_directories(folder);
    // The target is a sound journal, so a reader that followed the link would succeed and give
    // itself away.
    const fs::path outside = folder.string() + "-outside";
    { std::ofstream(outside) << journal(""); }
    const fs::path fifo = folder / "session-20260101-000000-0000000001-0000.orlek";
    const fs::path link = folder / "session-20260101-000000-0000000002-0000.orlek";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(outside, link);
    // Neither blocks nor reads through the link.
    EXPECT_FALSE(recoverJournal(fifo, error));
    EXPECT_FALSE(recoverJournal(link, error));
    EXPECT_FALSE(SessionClaim::take(folder, "20260101-000000-0000000001-0000", error));
    const std::vector<SessionInfo> sessions = listSessions(folder);
    ASSERT_EQ(sessions.size(), 2u);
    for (const SessionInfo& session : sessions) {
        EXPECT_FALSE(session.offered());
        EXPECT_FALSE(session.problem.empty());
    }
    // Nor are they removed as old sessions: they are not the journal's own.
    pruneSessions(folder, 0);
    EXPECT_TRUE(fs::exists(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(link)));
    // An id becomes part of a file name, so one that would lead out of the folder is refused.
    EXPECT_FALSE(SessionClaim::take(folder, "../x", error));
    // This file lies beside the folder, where TearDown does not reach it.
    fs::remove(outside);
}

TEST_F(JournalFolder, NamesOfSessionsStartedTogetherNeverCollide) {
    std::string error;
    std::vector<std::unique_ptr<JournalWriter>> writers;
    std::set<fs::path> paths;
    for (int i = 0; i < 50; ++i) {
        // The writers all stay open, so fifty sessions exist at once and a name cannot be free
        // again because its owner ended. The set merges equal paths, and one collision would make
        // it smaller than the vector.
        writers.push_back(JournalWriter::start(folder, from(), error));
        ASSERT_TRUE(writers.back()) << error;
        paths.insert(writers.back()->path());
    }
    EXPECT_EQ(paths.size(), writers.size());
}

TEST(JournalDirectory, FollowsXdgStateHomeThenHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, since the setenv calls below may invalidate what getenv returned. The
    // pointers are later used only to tell an unset variable from an empty one.
    const std::string state = savedState ? savedState : "";
    const std::string home = savedHome ? savedHome : "";
    ::setenv("XDG_STATE_HOME", "/st", 1);
    ::setenv("HOME", "/h", 1);
    EXPECT_EQ(journalDirectory(), fs::path("/st/orlek"));
    ::setenv("XDG_STATE_HOME", "relative", 1);
    // A relative value is passed over as if the variable were not set, so the journal's place does
    // not depend on the working directory.
    EXPECT_EQ(journalDirectory(), fs::path("/h/.local/state/orlek"));
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(journalDirectory(), fs::path("/h/.local/state/orlek"));
    // A variable that was unset is unset again and not left empty, as later tests in this process
    // see the same environment.
    savedState ? ::setenv("XDG_STATE_HOME", state.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace orlek
