// Undo and redo over random sessions: taking back every step gives the empty
// drawing, doing them all again gives the same document, and the drawing is
// sound after every event and every step on the way; an action after undo
// does what it would do on the drawing undo left, opened afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "document/DocumentFormat.h"
#include "interaction/ControllerInvariants.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "support/Trace.h"

namespace orlek {
namespace {

constexpr int sessions = 150;
constexpr int gesturesPerSession = 30;

// Writes a random session as a script: strokes of one to three legs, drags of
// lines and endpoints, deletions of lines and joints, commands, and undo and
// redo in between.
class RandomSession {
  public:
    explicit RandomSession(unsigned seed) : random_(seed) {}

    std::string script(const ReplaySession& session, int gestures);

    int uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

  private:
    std::mt19937 random_;
};

std::string pointText(Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// One gesture, chosen from what the drawing offers now.
std::string nextGesture(RandomSession& random, SketchController& controller) {
    std::ostringstream out;
    const auto& lines = controller.drawing().lines();
    const Line* line = nullptr;
    if (!lines.empty()) {
        auto it = lines.begin();
        std::advance(it, random.uniform(0, static_cast<int>(lines.size()) - 1));
        line = *it;
    }
    const int choice = random.uniform(0, 99);
    if (choice < 40 || line == nullptr) {
        Point p{random.uniform(50, 750), random.uniform(50, 550)};
        out << "press L " << pointText(p) << "\n";
        const int legs = random.uniform(1, 3);
        for (int leg = 0; leg < legs; ++leg) {
            const Point step{random.uniform(-12, 12), random.uniform(-12, 12)};
            for (int i = random.uniform(3, 8); i > 0; --i) {
                p = p + step + Point{random.uniform(-1, 1), random.uniform(-1, 1)};
                out << "motion " << pointText(p) << "\n";
            }
        }
        out << "release L " << pointText(p) << "\n";
    } else if (choice < 60) {
        const int end = random.uniform(0, 2);
        Point p = end == 1 ? line->p1() : end == 2 ? line->p2() : line->midpoint();
        out << "press R " << pointText(p) << "\n";
        for (int i = random.uniform(1, 5); i > 0; --i) {
            p = p + Point{random.uniform(-9, 9), random.uniform(-9, 9)};
            out << "motion " << pointText(p) << "\n";
        }
        out << "release R " << pointText(p) << "\n";
    } else if (choice < 64) {
        const Point p = line->midpoint();
        out << "press R " << pointText(p) << "\nrelease R " << pointText(p) << "\n";
        out << "press R2 " << pointText(p) << "\nrelease R " << pointText(p) << "\n";
    } else if (choice < 67) {
        // A joint marker sits on the older line's endpoint.
        const Point p = random.uniform(0, 1) ? line->p1() : line->p2();
        out << "press R " << pointText(p) << "\nrelease R " << pointText(p) << "\n";
    } else if (choice < 69) {
        out << "cmd clear\n";
    } else if (choice < 73) {
        const char* colours[] = {"0 0 0", "255 0 0", "0 0 255", "0 255 0"};
        out << "cmd color " << colours[random.uniform(0, 3)] << "\n";
    } else if (choice < 76) {
        out << "cmd width " << random.uniform(1, 5) << "\n";
    } else if (choice < 90) {
        out << "cmd undo\n";
    } else {
        out << "cmd redo\n";
    }
    return out.str();
}

std::string faultsText(SketchController& controller) {
    std::string text;
    for (const auto& fault : controllerViolations(controller)) text += "\n  " + fault;
    return text;
}

TEST(UndoProperty, UndoAllGivesTheEmptyDrawingAndRedoAllTheSameDocument) {
    TraceCapture trace;
    for (int seed = 1; seed <= sessions; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSession random(static_cast<unsigned>(seed));
        ReplaySession session(800, 600);
        SketchController& controller = session.controller();
        std::string played;
        for (int g = 0; g < gesturesPerSession; ++g) {
            const std::string gesture = nextGesture(random, controller);
            const ParseResult parsed = parseScript(gesture);
            ASSERT_TRUE(parsed.ok()) << gesture;
            for (const ControllerEvent& event : parsed.script.events) {
                session.play(event);
                const std::string faults = faultsText(controller);
                ASSERT_TRUE(faults.empty()) << played << gesture << faults;
            }
            played += gesture;
        }
        const DrawingState end = controller.drawing().state();
        const std::string document = session.json();

        int undone = 0;
        while (controller.undo()) {
            ++undone;
            const std::string faults = faultsText(controller);
            ASSERT_TRUE(faults.empty()) << played << "after undo " << undone << faults;
        }
        EXPECT_TRUE(controller.drawing().lines().empty()) << played;
        EXPECT_TRUE(controller.drawing().constraints().empty()) << played;
        EXPECT_EQ(controller.drawing().serialCounter(), end.serialCounter);

        // As many steps as were taken back: the session may have ended with
        // steps of its own still to redo.
        int redone = 0;
        while (redone < undone && controller.redo()) {
            ++redone;
            const std::string faults = faultsText(controller);
            ASSERT_TRUE(faults.empty()) << played << "after redo " << redone << faults;
        }
        EXPECT_EQ(redone, undone);
        EXPECT_EQ(controller.drawing().state(), end) << played;
        EXPECT_EQ(session.json(), document) << played;
    }
}

// The history finds each step from the before-images the drawing wrote down
// where it changed, never by comparing the whole drawing: played beside a
// history that also keeps a whole copy and holds every step against it (the
// before-images give the copy; the copy of the drawing after, taken through
// the step and back, gives each side), the steps agree at every gesture, the
// history sees the drawing, and the check changes nothing of the session.
TEST(UndoProperty, StepsFromTheBeforeImagesAreTheStepsOfTheWholeWalk) {
    TraceSilencer quiet;
    int steps = 0;
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSession random(static_cast<unsigned>(seed));
        ReplaySession session(800, 600);
        ReplaySession reference(800, 600);
        reference.controller().history().setWalkEveryTime(true);
        const UndoHistory& history = session.controller().history();
        const UndoHistory& walked = reference.controller().history();
        std::string played;
        for (int g = 0; g < gesturesPerSession; ++g) {
            const std::string gesture = nextGesture(random, session.controller());
            const ParseResult parsed = parseScript(gesture);
            ASSERT_TRUE(parsed.ok()) << gesture;
            for (const ControllerEvent& event : parsed.script.events) {
                session.play(event);
                reference.play(event);
                ASSERT_TRUE(walked.agreesWithTheWalk()) << played << gesture;
            }
            played += gesture;
            ASSERT_TRUE(history.seesTheDrawing()) << played;
            ASSERT_TRUE(walked.seesTheDrawing()) << played;
            ASSERT_EQ(history.stepsMade(), walked.stepsMade()) << played;
            ASSERT_EQ(history.undoCount(), walked.undoCount()) << played;
            ASSERT_EQ(history.redoCount(), walked.redoCount()) << played;
            ASSERT_EQ(history.memoryBytes(), walked.memoryBytes()) << played;
            ASSERT_EQ(session.json(), reference.json()) << played;
        }
        steps += static_cast<int>(history.stepsMade());
    }
    EXPECT_GT(steps, 60 * gesturesPerSession / 2);
}

// Plays a gesture, returning the trace lines it printed.
std::string playGesture(ReplaySession& session, const std::string& gesture, TraceCapture& trace) {
    trace.clear();
    const ParseResult parsed = parseScript(gesture);
    EXPECT_TRUE(parsed.ok()) << gesture;
    session.playAll(parsed.script.events);
    return trace.text();
}

// After every undo of a random session, the next action prints the same trace
// and leaves the same document as on a fresh copy of the drawing undo left:
// nothing of what was undone lingers (ids, marks, the pen, the selection).
TEST(UndoProperty, AnActionAfterUndoActsAsOnTheDrawingUndoLeft) {
    TraceCapture trace;
    int compared = 0;
    for (int seed = 1; seed <= sessions; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSession random(static_cast<unsigned>(seed));
        ReplaySession session(800, 600);
        SketchController& controller = session.controller();
        std::string played;
        bool afterUndo = false;  // or after redo: either moved through the history
        for (int g = 0; g < gesturesPerSession; ++g) {
            std::string gesture = nextGesture(random, controller);
            const bool undoing = gesture == "cmd undo\n";
            const bool redoing = gesture == "cmd redo\n";
            if (afterUndo && !undoing && !redoing) {
                const DocumentReadResult left = readDocument(session.json());
                ASSERT_TRUE(left.ok()) << left.error;
                ReplaySession fresh(800, 600);
                fresh.controller().openDocument(*left.document);
                const std::string expected = playGesture(fresh, gesture, trace);
                const std::string got = playGesture(session, gesture, trace);
                EXPECT_EQ(got, expected) << played << gesture;
                EXPECT_EQ(session.json(), fresh.json()) << played << gesture;
                ++compared;
            } else {
                playGesture(session, gesture, trace);
            }
            afterUndo = undoing || redoing;
            played += gesture;
        }
    }
    // The sessions must have put the property to the test.
    EXPECT_GT(compared, sessions);
}

}  // namespace
}  // namespace orlek
