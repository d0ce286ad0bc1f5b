#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "journal/Journal.h"
#include "replay/ScriptParser.h"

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

struct Damage {
    const char* what;
    std::string text;
    std::size_t events;   // kept
    std::size_t dropped;  // events of an unfinished gesture
    bool damaged;
    std::string scriptEnd;    // the recovered script ends so
    const char* summaryPart;  // the summary says this
};

TEST(JournalRecovery, KeepsEverythingUpToTheLastCompleteGestureAndSaysWhy) {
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
        ASSERT_GE(r.script.size(), c.scriptEnd.size());
        EXPECT_EQ(r.script.substr(r.script.size() - c.scriptEnd.size()), c.scriptEnd);
        // What is kept is a sound script with exactly the kept events.
        const ParseResult parsed = parseScript(r.script);
        ASSERT_TRUE(parsed.ok()) << r.script;
        EXPECT_EQ(parsed.script.events.size(), c.events);
    }
}

TEST(JournalRecovery, EveryCutOfAJournalRecoversAPrefixOfIt) {
    const std::string whole = journal("press R 30 10\nmotion 40 20\nrelease R 40 20\n");
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const RecoveredJournal r = recoverJournalText(whole.substr(0, length), "j");
        EXPECT_EQ(whole.compare(0, r.script.size(), r.script), 0) << length;
        EXPECT_TRUE(parseScript(r.script).ok()) << length;
    }
}

class JournalFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("orlek-journal-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

TEST_F(JournalFolder, WritesOnlyWhatWasCommittedAndRecoversItWithItsBase) {
    std::string error;
    const std::string base = R"({"format": "orlek-drawing"})";
    auto writer = JournalWriter::start(folder, 640, 480, base, error);
    ASSERT_TRUE(writer) << error;
    writer->add("press L 10 10");
    writer->add("release L 10 10");
    ASSERT_TRUE(writer->commit());
    writer->add("press L 50 50");  // a gesture under way when the program died
    const fs::path path = writer->path();
    EXPECT_EQ(latestJournal(folder), path);

    std::optional<RecoveredJournal> r = recoverJournal(path, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->events, 2u);
    EXPECT_FALSE(r->damaged);
    ASSERT_TRUE(r->base);
    EXPECT_EQ(*r->base, base);

    // The original document may change or go: the copy is what counts. The
    // copy itself gone leaves nothing to play the events on.
    fs::remove(folder / r->baseName);
    r = recoverJournal(path, error);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->damaged);
    EXPECT_EQ(r->events, 0u);
    EXPECT_NE(r->summary.find("is missing"), std::string::npos) << r->summary;
}

TEST_F(JournalFolder, KeepsOnlyTheNewestJournals) {
    std::string error;
    std::vector<fs::path> made;
    for (int i = 0; i < 8; ++i) {
        auto writer = JournalWriter::start(folder, 10, 10, i % 2 ? "{}" : "", error);
        ASSERT_TRUE(writer) << error;
        made.push_back(writer->path());
    }
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    // Five journals, of which two or three have a base copy.
    EXPECT_LE(files, 2 * JournalWriter::keptJournals);
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(fs::exists(made[i]), i + JournalWriter::keptJournals >= made.size()) << i;
    }
    EXPECT_EQ(latestJournal(folder), made.back());
    EXPECT_EQ(latestJournal(folder, made.back()), made[made.size() - 2]);
}

TEST(JournalDirectory, FollowsXdgStateHomeThenHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string state = savedState ? savedState : "";
    const std::string home = savedHome ? savedHome : "";
    ::setenv("XDG_STATE_HOME", "/st", 1);
    ::setenv("HOME", "/h", 1);
    EXPECT_EQ(journalDirectory(), fs::path("/st/orlek"));
    ::setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(journalDirectory(), fs::path("/h/.local/state/orlek"));
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(journalDirectory(), fs::path("/h/.local/state/orlek"));
    savedState ? ::setenv("XDG_STATE_HOME", state.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace orlek
