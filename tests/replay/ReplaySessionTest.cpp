#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "geometry/Constraint.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "support/Trace.h"
#include "tests/harness/Golden.h"

namespace orlek {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string dataPath(const std::string& name) {
    return std::string(ORLEK_TEST_DATA_DIR) + "/replay/" + name;
}

Script parsed(std::string_view text) {
    ParseResult result = parseScript(text);
    EXPECT_TRUE(result.ok()) << result.error->message;
    return result.script;
}

// Each figure: NAME.orlek played gives exactly NAME.trace on standard output,
// and NAME.json and NAME.svg as the files (`orlek-replay --json --svg`).
TEST(ReplaySession, GoldenFigures) {
    for (const char* name : {"l_figure", "l_styled"}) {
        SCOPED_TRACE(name);
        const Script script = parsed(readFile(dataPath(std::string(name) + ".orlek")));
        TraceCapture trace;
        ReplaySession session(script);
        session.playAll(script.events);
        EXPECT_TRUE(test::matchesGolden("replay/" + std::string(name) + ".trace", trace.text()));
        EXPECT_TRUE(test::matchesGolden("replay/" + std::string(name) + ".json", session.json()));
        EXPECT_TRUE(test::matchesGolden("replay/" + std::string(name) + ".svg", session.svg()));
    }
}

constexpr std::string_view lStroke =
    "press L 100 100\nmotion 100 175\nmotion 100 250\nmotion 175 250\nmotion 250 250\n"
    "release L 250 250\n";

// The window's handlers turn click counts and commands into controller calls;
// the session must do the same.
TEST(ReplaySession, DeliversEventsAsTheMainWindowDoes) {
    struct Step {
        std::string_view events;
        std::size_t lines;
        bool shown;
    };
    const Step steps[] = {
        {lStroke, 2, true},
        // A right double click on the second line deletes it.
        {"press R 180 250\nrelease R 180 250\npress R2 180 250\nrelease R 180 250\n", 1, true},
        // The second press of a left double click starts no stroke.
        {"press L 300 100\nmotion 300 200\nrelease L 300 200\n"
         "press L2 300 200\nmotion 400 200\nrelease L 400 200\n",
         2, true},
        // A triple click's third press is a plain press and draws.
        {"press L3 500 100\nmotion 500 300\nrelease L 500 300\n", 3, true},
        {"cmd hide\n", 3, false},
        {"expose\n", 3, false},
        {"cmd show\n", 3, true},
        {"cmd clear\n", 0, true},
    };
    TraceSilencer quiet;
    ReplaySession session(800, 600);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.events);
        session.playAll(parsed(step.events).events);
        EXPECT_EQ(session.controller().drawing().lines().size(), step.lines);
        EXPECT_EQ(session.controller().constraintsShown(), step.shown);
        EXPECT_FALSE(session.controller().pen().pressed());
    }
}

TEST(ReplaySession, CommandsSetThePen) {
    TraceSilencer quiet;
    ReplaySession session(800, 600);
    session.playAll(parsed("cmd color 0 255 255\ncmd width 4\n").events);
    EXPECT_EQ(session.controller().pen().color, LineColor(0, 255, 255));
    EXPECT_EQ(session.controller().pen().width, 4);
}

// The switches a script sets reach the next stroke: the refined mode closes
// a square drawn with a gap; with joints off nothing is joined at all.
TEST(ReplaySession, TuneSetsTheSwitchesForTheNextStroke) {
    TraceSilencer quiet;
    const char* square =
        "press L 100 100\nmotion 300 100\nmotion 300 300\nmotion 100 300\n"
        "motion 100 114\nrelease L 100 114\n";
    const auto joints = [](const SketchController& controller) {
        int count = 0;
        for (const Constraint* c : controller.drawing().constraints()) {
            count += c->kind() == ConstraintKind::connection ? 1 : 0;
        }
        return count;
    };
    ReplaySession session(800, 600);
    session.playAll(parsed(std::string("tune refine 1\n") + square).events);
    EXPECT_TRUE(session.controller().switches().refined);
    EXPECT_EQ(session.controller().drawing().lines().size(), 4u);
    EXPECT_EQ(joints(session.controller()), 4);

    session.playAll(parsed(std::string("cmd clear\ntune joints 0\n") + square).events);
    EXPECT_EQ(session.controller().drawing().lines().size(), 4u);
    EXPECT_EQ(joints(session.controller()), 0);
}

// Like a fresh start of the program, every session numbers from 1.
TEST(ReplaySession, EachSessionStartsTheSerialIdsAgain) {
    TraceSilencer quiet;
    const Script script = parsed(lStroke);
    std::string first;
    {
        ReplaySession session(script);
        session.playAll(script.events);
        first = session.json();
    }
    ReplaySession second(script);
    second.playAll(script.events);
    EXPECT_EQ(second.json(), first);
    EXPECT_NE(first.find("{\"id\": 1,"), std::string::npos);
}

TEST(ReplaySession, SvgUsesTheScriptsCanvasSize) {
    TraceSilencer quiet;
    const Script script = parsed("canvas 320 200\n");
    ReplaySession session(script);
    const std::string svg = session.svg();
    EXPECT_NE(svg.find("viewBox=\"0 0 320 200\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"320\" height=\"200\" fill=\"#ffffff\" "
                       "stroke=\"none\"/>"),
              std::string::npos);
}

}  // namespace
}  // namespace orlek
