/*
 * Runs the pen's gesture states as a table: each row names a starting mode, one mouse event, the
 * mode that must follow and what the event may paint or trace. For each row the test builds a
 * fresh rig with one line, brings the pen into the starting mode by a real press, forgets the
 * output so far, fires the event and compares. It then ends any gesture still open, to show that
 * an ignored event left it able to finish.
 */
#include <gtest/gtest.h>

#include "tests/harness/ControllerHarness.h"

namespace orlek::test {
namespace {

enum class Event { leftPress, rightPress, leftRelease, rightRelease, motion };

struct Row {
    const char* name;
    PenState::Mode from;
    Event event;
    // 1 is a plain press and 2 a double click; 3 is expected to act like 1. Rows for releases and
    // motion hold 0, which fire does not read.
    int clickCount;  // presses only
    PenState::Mode to;
    bool doubleClicked;
    // Full repaints are counted here too: 2 steps with 1 repaint means one full repaint and one
    // other step.
    int steps;     // drawing steps the event paints
    int repaints;  // of which full repaints
    // Expected to be 1 just where a right press starts a drag; a double click or an ignored right
    // press leaves no such trace.
    int rightPressTraces;
};

// The line the dragging rows pick (whole line: far from both endpoints).
constexpr Point lineStart{100, 100};
constexpr Point lineEnd{300, 100};
constexpr Point onLine{200, 100};
constexpr Point drawStart{50, 50};
// 200 below the line, so presses here miss it. The idle right press rows still expect dragging
// mode, even with no line under the pointer.
constexpr Point emptySpot{200, 300};
// From onLine this is a move of 10 right and 2 down; from drawStart it is 160 right and 52 down.
constexpr Point motionTarget{210, 102};

const Row rows[] = {
    // idle
    {"idle left press starts a stroke", PenState::Mode::idle, Event::leftPress, 1,
     PenState::Mode::drawing, false, 2, 1, 0},
    {"idle left triple click is a plain press", PenState::Mode::idle, Event::leftPress, 3,
     PenState::Mode::drawing, false, 2, 1, 0},
    {"idle right press starts dragging", PenState::Mode::idle, Event::rightPress, 1,
     PenState::Mode::dragging, false, 0, 0, 1},
    {"idle right triple click is a plain press", PenState::Mode::idle, Event::rightPress, 3,
     PenState::Mode::dragging, false, 0, 0, 1},
    {"idle left double click only marks", PenState::Mode::idle, Event::leftPress, 2,
     PenState::Mode::idle, true, 0, 0, 0},
    {"idle right double click marks and repaints", PenState::Mode::idle, Event::rightPress, 2,
     PenState::Mode::idle, true, 1, 1, 0},
    {"idle left release is ignored", PenState::Mode::idle, Event::leftRelease, 0,
     PenState::Mode::idle, false, 0, 0, 0},
    {"idle right release is ignored", PenState::Mode::idle, Event::rightRelease, 0,
     PenState::Mode::idle, false, 0, 0, 0},
    // drawing
    {"drawing motion draws a piece", PenState::Mode::drawing, Event::motion, 0,
     PenState::Mode::drawing, false, 1, 0, 0},
    {"drawing left release ends the stroke", PenState::Mode::drawing, Event::leftRelease, 0,
     PenState::Mode::idle, false, 2, 1, 0},
    {"drawing right press is ignored", PenState::Mode::drawing, Event::rightPress, 1,
     PenState::Mode::drawing, false, 0, 0, 0},
    {"drawing right release is ignored", PenState::Mode::drawing, Event::rightRelease, 0,
     PenState::Mode::drawing, false, 0, 0, 0},
    {"drawing left double click is ignored", PenState::Mode::drawing, Event::leftPress, 2,
     PenState::Mode::drawing, false, 0, 0, 0},
    {"drawing right double click is ignored", PenState::Mode::drawing, Event::rightPress, 2,
     PenState::Mode::drawing, false, 0, 0, 0},
    // dragging
    {"dragging motion drags and repaints", PenState::Mode::dragging, Event::motion, 0,
     PenState::Mode::dragging, false, 1, 1, 0},
    {"dragging right release ends the drag", PenState::Mode::dragging, Event::rightRelease, 0,
     PenState::Mode::idle, false, 1, 1, 0},
    {"dragging left press is ignored", PenState::Mode::dragging, Event::leftPress, 1,
     PenState::Mode::dragging, false, 0, 0, 0},
    {"dragging left release is ignored", PenState::Mode::dragging, Event::leftRelease, 0,
     PenState::Mode::dragging, false, 0, 0, 0},
    {"dragging left double click is ignored", PenState::Mode::dragging, Event::leftPress, 2,
     PenState::Mode::dragging, false, 0, 0, 0},
    {"dragging right double click is ignored", PenState::Mode::dragging, Event::rightPress, 2,
     PenState::Mode::dragging, false, 0, 0, 0},
};

// Each row runs on a controller of its own.
class RowRig : public ControllerRig {
  public:
    // Idle needs no event, as a new controller starts there.
    void enter(PenState::Mode state) {
        if (state == PenState::Mode::drawing) controller.leftButtonPress(drawStart, 1);
        if (state == PenState::Mode::dragging) controller.rightButtonPress(onLine, 1);
        // Must come after the press: the right press that starts a drag leaves a trace of its own,
        // and the dragging rows expect 0 from the event under test.
        forgetOutput();
    }

    // Presses and releases land on emptySpot whatever the mode, so a release is not at the point
    // where its gesture began.
    void fire(Event event, int clickCount) {
        switch (event) {
            case Event::leftPress:
                controller.leftButtonPress(emptySpot, clickCount);
                break;
            case Event::rightPress:
                controller.rightButtonPress(emptySpot, clickCount);
                break;
            case Event::leftRelease:
                controller.leftRelease(emptySpot);
                break;
            case Event::rightRelease:
                controller.rightRelease(emptySpot);
                break;
            case Event::motion:
                controller.motion(motionTarget);
                break;
        }
    }
};

TEST(GestureStateTable, EveryRowMovesToItsStateWithItsAction) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RowRig rig;
        SketchController& controller = rig.controller;
        Line* fixtureLine = rig.addLine(lineStart, lineEnd);
        rig.enter(row.from);
        // If the setup press did not reach the starting mode, the row's other checks would mean
        // nothing; this failure ends the whole test, later rows included.
        ASSERT_EQ(controller.pen().mode, row.from);

        rig.fire(row.event, row.clickCount);

        const PenState& pen = controller.pen();
        EXPECT_EQ(pen.mode, row.to);
        EXPECT_EQ(pen.pressed(), row.to != PenState::Mode::idle);
        EXPECT_EQ(pen.doubleClicked, row.doubleClicked);
        EXPECT_EQ(static_cast<int>(rig.canvas.steps().size()), row.steps);
        EXPECT_EQ(rig.repaintCount(), row.repaints);
        EXPECT_EQ(rig.traceCount("desni klik"), row.rightPressTraces);
        // A stroke must exist exactly while the pen is drawing, so this checks both that a press
        // creates it and that the release takes it away.
        EXPECT_EQ(controller.stroke() != nullptr, row.to == PenState::Mode::drawing);
        // While dragging, these pointers may be set or null depending on what was hit, so they are
        // checked just for the other modes.
        if (row.to != PenState::Mode::dragging) {
            EXPECT_EQ(pen.draggedLine, nullptr);
            EXPECT_EQ(pen.selectedConstraint, nullptr);
        }
        // An ignored press must not have swallowed the gesture's own end.
        if (row.to == PenState::Mode::drawing) controller.leftRelease(emptySpot);
        // The release is chosen by the row's expected mode, so rows that end idle get none.
        if (row.to == PenState::Mode::dragging) controller.rightRelease(emptySpot);
        EXPECT_EQ(controller.pen().mode, PenState::Mode::idle);
        EXPECT_FALSE(controller.pen().pressed());
        // The line the row started with is still the drawing's first.
        EXPECT_EQ(controller.drawing().lines().front(), fixtureLine);
    }
}

}  // namespace
}  // namespace orlek::test
