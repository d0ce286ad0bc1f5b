/*
 * Draws, selects, drags, recolours and deletes lines through the controller, then steps back and
 * forth through its history and compares the drawing with what it was. Most tests start from the
 * same crooked L, whose two lines get serial ids 1 and 2, and click or drag at spots chosen from
 * its beautified position. One stroke makes two steps, so the counts and the order of undo calls
 * in each test depend on what was drawn before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/harness/ControllerHarness.h"

namespace orlek::test {
namespace {

// Only identity and position, so a comparison ignores colour, width and selection; tests that need
// those compare the whole DrawingState.
struct Segment {
    std::int32_t id;
    Point p1;
    Point p2;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Lets a failed comparison print readable segments instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
    return out << "#" << s.id << " (" << s.p1.x << "," << s.p1.y << ")-(" << s.p2.x << "," << s.p2.y
               << ")";
}

class UndoTest : public ControllerTest {
  protected:
    // An L drawn a little crooked: down, then right.
    void drawCrookedL() {
        // The corner is at (104,250). The first leg drifts 4 pixels sideways and the second rises
        // 4, enough for beautification to move both visibly.
        const std::vector<Point> path = {{100, 100}, {102, 150}, {103, 200}, {104, 250},
                                         {150, 248}, {200, 247}, {250, 246}};
        controller.leftButtonPress(path.front(), 1);
        for (std::size_t i = 1; i < path.size(); ++i) controller.motion(path[i]);
        controller.leftRelease(path.back());
    }

    void click(Point p) {
        controller.rightButtonPress(p, 1);
        controller.rightRelease(p);
    }

    void dragLine(Point from, Point to) {
        controller.rightButtonPress(from, 1);
        controller.motion(to);
        controller.rightRelease(to);
    }

    // Keeps the drawing's own order, which the expected lists below rely on.
    std::vector<Segment> segments() const {
        std::vector<Segment> out;
        for (const Line* line : controller.drawing().lines()) {
            out.push_back({line->serialId(), line->p1(), line->p2()});
        }
        return out;
    }
};

TEST_F(UndoTest, AStrokeUndoesInTwoStepsFirstTheBeautificationThenTheInk) {
    drawCrookedL();
    // The first line's ends, at x 100 and 104 as cut, both move to 102, and the second lies level
    // at y 250. They meet exactly at (102,250) and are both 151 long.
    const std::vector<Segment> beautified = {{1, {102, 99}, {102, 250}},
                                             {2, {102, 250}, {253, 250}}};
    ASSERT_EQ(segments(), beautified);
    ASSERT_EQ(controller.drawing().constraints().size(), 4u);
    const DrawingState done = controller.drawing().state();
    forgetOutput();

    // As the segmenter cut them: unmoved, no constraints of their own.
    const std::vector<Segment> cut = {{1, {100, 100}, {104, 250}}, {2, {104, 250}, {249, 246}}};
    ASSERT_TRUE(controller.undo());
    EXPECT_EQ(segments(), cut);
    EXPECT_TRUE(controller.drawing().constraints().empty());

    ASSERT_TRUE(controller.undo());
    EXPECT_TRUE(segments().empty());
    // The stroke's two steps are used up, so undo reports false and changes nothing.
    EXPECT_FALSE(controller.undo());

    ASSERT_TRUE(controller.redo());
    EXPECT_EQ(segments(), cut);
    EXPECT_TRUE(controller.drawing().constraints().empty());
    ASSERT_TRUE(controller.redo());
    // The whole state is compared, so the constraints and the serial counter must match too, not
    // just the positions.
    EXPECT_EQ(controller.drawing().state(), done);
    EXPECT_FALSE(controller.redo());

    // Undo and redo print nothing of their own; each repaints once.
    EXPECT_TRUE(trace.lines().empty());
    // Two undos and two redos succeeded; the refused undo and redo must not repaint.
    EXPECT_EQ(repaintCount(), 4);
}

TEST_F(UndoTest, IdsAreNeverReusedAndANewChangeDropsTheRedoSteps) {
    drawCrookedL();
    const std::int32_t spent = controller.drawing().serialCounter();
    ASSERT_TRUE(controller.undo());
    ASSERT_TRUE(controller.undo());
    EXPECT_EQ(controller.drawing().serialCounter(), spent);

    controller.leftButtonPress({300, 300}, 1);
    controller.motion({350, 300});
    controller.motion({400, 300});
    controller.leftRelease({400, 300});
    ASSERT_EQ(controller.drawing().lines().size(), 1u);
    // With the counter left where it was, the new line cannot take an id that a dropped redo step
    // had used.
    EXPECT_GT(controller.drawing().lines().front()->serialId(), spent);
    EXPECT_FALSE(controller.history().canRedo());
    EXPECT_FALSE(controller.redo());
}

TEST_F(UndoTest, UndoPutsBackTheSelectionAsItWasBeforeTheStep) {
    drawCrookedL();
    const Line* vertical = controller.drawing().lines().front();
    const Line* horizontal = controller.drawing().lines().back();
    // Two pixels left of the vertical line at x 102, well away from its ends.
    click({100, 170});
    ASSERT_TRUE(vertical->isSelected());
    // Selecting is not a step: the undo below takes back the drag.
    dragLine({180, 248}, {180, 300});
    ASSERT_TRUE(horizontal->isSelected());
    ASSERT_FALSE(vertical->isSelected());

    ASSERT_TRUE(controller.undo());
    EXPECT_EQ(segments().back(), (Segment{2, {102, 250}, {253, 250}}));
    EXPECT_TRUE(controller.selectedLine() != nullptr);
    // Checked by serial id, so the test does not rely on the line objects taken before the undo
    // still existing.
    EXPECT_EQ(controller.selectedLine()->serialId(), 1);
    EXPECT_TRUE(controller.hasSelectedLine());

    ASSERT_TRUE(controller.redo());
    EXPECT_EQ(controller.selectedLine()->serialId(), 2);
}

TEST_F(UndoTest, AColourCommandOnTheSelectedLineIsOneStep) {
    drawCrookedL();
    click({100, 170});
    controller.setPenColor(colors::red);
    controller.redraw();
    ASSERT_EQ(controller.selectedLine()->color(), colors::red);

    ASSERT_TRUE(controller.undo());
    // The repaint after undo keeps the line's own colour: the pen follows it.
    EXPECT_EQ(controller.selectedLine()->color(), colors::black);
    EXPECT_EQ(controller.pen().color, colors::black);
    controller.redraw();
    EXPECT_EQ(controller.selectedLine()->color(), colors::black);

    ASSERT_TRUE(controller.redo());
    EXPECT_EQ(controller.selectedLine()->color(), colors::red);
    // The stroke's two steps are still there below.
    EXPECT_EQ(controller.history().undoCount(), 3u);
}

TEST_F(UndoTest, DeletionAndClearScreenComeBackWithTheirConstraints) {
    drawCrookedL();
    const DrawingState drawn = controller.drawing().state();
    controller.rightButtonPress({100, 170}, 1);
    controller.rightRelease({100, 170});
    // A double click arrives as a second press with click count 2, and this one deletes the line
    // the first press selected.
    controller.rightButtonPress({100, 170}, 2);
    controller.rightRelease({100, 170});
    ASSERT_EQ(controller.drawing().lines().size(), 1u);
    controller.clearScreen();
    controller.redraw();
    ASSERT_TRUE(controller.drawing().lines().empty());

    // Clear screen is the newest step, so the line that survived the deletion returns first and
    // the deleted one with the next undo.
    ASSERT_TRUE(controller.undo());
    EXPECT_EQ(controller.drawing().lines().size(), 1u);
    ASSERT_TRUE(controller.undo());
    DrawingState back = controller.drawing().state();
    // The click before the deletion selected the line and left it so.
    back.lines.front().selected = false;
    EXPECT_EQ(back, drawn);
}

TEST_F(UndoTest, NothingHappensDuringAGesture) {
    drawCrookedL();
    controller.rightButtonPress({180, 248}, 1);
    controller.motion({180, 260});
    // Refused while the button is held; the release then completes the drag as a step that can be
    // undone.
    EXPECT_FALSE(controller.undo());
    controller.rightRelease({180, 260});
    EXPECT_TRUE(controller.undo());
}

}  // namespace
}  // namespace orlek::test
