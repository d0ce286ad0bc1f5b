/*
 * Drives a SketchController through presses, motions, releases and commands, then checks the
 * outcome through recorded canvas steps, captured trace text and the state of the pen, scene and
 * drawing. A step is a list of drawing calls written as text, so one repaint can be compared call
 * by call. Tests drop earlier output before the action they measure, which makes step counts and
 * trace contents refer to that action alone. A gesture runs press, motions, release: the press
 * picks a target, motions change it, and the release ends the gesture and may revise, remove or
 * keep the target. Line and constraint pointers held by the tests are borrowed, so after a
 * deletion or a clear they may be compared but not followed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "geometry/ConnectionConstraint.h"
#include "interaction/ControllerInvariants.h"
#include "tests/harness/ControllerHarness.h"

namespace orlek::test {
namespace {

// The whole text of a call must match, so a marker at another place or of another size does not
// count as found.
bool contains(const Calls& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// ---- repaint -----------------------------------------------------------------

TEST(Repaint, FillsTheCanvasSizeWhiteThenMarkersThenLines) {
    TraceCapture trace;
    HeadlessCanvas canvas{recordingCanvas(640, 480)};
    SketchController controller(canvas);
    auto a = controller.scene().drawing().makeLine({100, 100}, {300, 100});
    auto b = controller.scene().drawing().makeLine({500, 100}, {500, 400});
    // The raw pointers are taken before the owning pointers move into the scene. They stay usable
    // afterwards because a move transfers ownership without relocating the line.
    Line* lineA = a.get();
    Line* lineB = b.get();
    controller.scene().addLine(std::move(a));
    // Null entries are put between and after the real lines. A repaint has to skip them: the
    // expected calls below contain nothing on their behalf.
    controller.scene().addLine(nullptr);
    controller.scene().addLine(std::move(b));
    controller.scene().addLine(nullptr);
    controller.scene().registerConstraint(std::make_unique<ConnectionConstraint>(lineA, lineB, 3));
    canvas.clearSteps();

    controller.redraw();
    ASSERT_EQ(canvas.steps().size(), 1u);
    // White background first, then markers, then lines, so lines are painted over markers. The
    // arc's corner is the joint (300, 100) less 8 in both directions, and 16x16 makes it a circle
    // centred there. Width 1 is the unarmed marker.
    Calls expected = {"fg 255,255,255", "fill 0,0 640x480", "fg 255,0,0", "width 1",
                      "arc 292,92 16x16 0 23040"};
    for (const Line* line : {lineA, lineB}) {
        const Calls calls = lineCalls(*line);
        expected.insert(expected.end(), calls.begin(), calls.end());
    }
    EXPECT_EQ(canvas.lastStep(), expected);

    // The command repaints by itself, so the last step already shows its effect without a redraw
    // call.
    controller.setConstraintsShown(false);
    EXPECT_FALSE(contains(canvas.lastStep(), "arc 292,92 16x16 0 23040"));
    // Two background calls, then colour, width and line for each of the two unselected lines.
    // Marker calls left behind would raise the count above 8.
    EXPECT_EQ(canvas.lastStep().size(), 2u + 6u);
}

// ---- drawing -----------------------------------------------------------------

TEST_F(ControllerTest, ClickWithoutMotionAddsNoPointAndNoLine) {
    controller.leftButtonPress({40, 40}, 1);
    ASSERT_NE(controller.stroke(), nullptr);
    // A stroke leaves out the pixel under the pointer, so a press without motion holds no point
    // yet although the stroke object exists. The release then has nothing to turn into a line.
    EXPECT_EQ(controller.stroke()->count(), 0u);
    controller.leftRelease({40, 40});
    EXPECT_EQ(controller.stroke(), nullptr);
    EXPECT_TRUE(controller.drawing().lines().empty());
    // Repaint, the empty first piece, the empty last piece, repaint.
    ASSERT_EQ(canvas.steps().size(), 4u);
    EXPECT_TRUE(isRepaint(canvas.steps()[0]));
    EXPECT_EQ(canvas.steps()[1], (Calls{"fg 0,0,0", "width 1", "line 40,40 40,40"}));
    EXPECT_EQ(canvas.steps()[2], (Calls{"fg 0,0,0", "width 1", "line 40,40 40,40"}));
    EXPECT_TRUE(isRepaint(canvas.steps()[3]));
}

TEST_F(ControllerTest, StrokePiecesFollowThePointerInPenColourAndWidth) {
    controller.setPenColor({255, 0, 255});
    controller.setPenWidth(4);
    controller.leftButtonPress({10, 10}, 1);
    // Drops the repaint and the zero-length piece made by the press, leaving one step for each of
    // the two motions.
    forgetOutput();
    controller.motion({13, 11});
    controller.motion({20, 11});
    ASSERT_EQ(canvas.steps().size(), 2u);
    EXPECT_EQ(canvas.steps()[0], (Calls{"fg 255,0,255", "width 4", "line 10,10 13,11"}));
    EXPECT_EQ(canvas.steps()[1], (Calls{"fg 255,0,255", "width 4", "line 13,11 20,11"}));
    // The stroke holds every pixel from the press to the pointer, the pointer excluded.
    const Stroke* stroke = controller.stroke();
    ASSERT_NE(stroke, nullptr);
    // The first motion walks x = 10, 11, 12 and stops short of (13, 11), which gives 3 points. The
    // second starts at (13, 11) and walks x = 13 to 19, which gives 7 more. Index 3 is therefore
    // the seam between the pieces, and a count of 11 would mean the seam was stored twice.
    ASSERT_EQ(stroke->count(), 10u);
    EXPECT_EQ(*stroke->pointAt(0), Point(10, 10));
    EXPECT_EQ(*stroke->pointAt(3), Point(13, 11));
    EXPECT_EQ(*stroke->pointAt(9), Point(19, 11));
}

TEST_F(ControllerTest, LeftPressDeselectsAndDisablesLineText) {
    Line* line = addLine({100, 100}, {300, 100});
    controller.rightButtonPress({200, 100}, 1);
    controller.rightRelease({200, 100});
    ASSERT_TRUE(line->isSelected());
    ASSERT_TRUE(controller.hasSelectedLine());
    // The press lies far from the line, so deselection comes from starting to draw and not from
    // clicking on the line. It happens at the press, before any motion or release.
    controller.leftButtonPress({50, 400}, 1);
    EXPECT_FALSE(line->isSelected());
    EXPECT_FALSE(controller.hasSelectedLine());
    EXPECT_EQ(controller.selectedLine(), nullptr);
}

TEST_F(ControllerTest, DeletingTheSelectedLineLeavesNothingToLabel) {
    Line* line = addLine({100, 100}, {300, 100});
    // The first press of a double click selects the line, the second deletes it.
    controller.rightButtonPress({200, 100}, 1);
    controller.rightRelease({200, 100});
    ASSERT_TRUE(line->isSelected());
    ASSERT_TRUE(controller.hasSelectedLine());
    ASSERT_EQ(controller.selectedLine(), line);
    // This press destroys the line, so the local pointer must not be followed from here on. The
    // controller has to drop its own selection too, or a later label command would reach a deleted
    // line.
    controller.rightButtonPress({200, 100}, 2);
    controller.rightRelease({200, 100});
    EXPECT_TRUE(controller.drawing().lines().empty());
    EXPECT_FALSE(controller.hasSelectedLine());
    EXPECT_EQ(controller.selectedLine(), nullptr);
}

TEST_F(ControllerTest, MotionWithoutButtonChangesAndDrawsNothing) {
    Line* line = addLine({100, 100}, {300, 100});
    controller.motion({200, 100});
    controller.motion({250, 150});
    EXPECT_TRUE(canvas.steps().empty());
    EXPECT_TRUE(trace.lines().empty());
    // The pen does not even record the pointer while no button is down: its current point keeps
    // the initial (0, 0), though the second motion ended at (250, 150).
    EXPECT_EQ(controller.pen().currentPoint, Point(0, 0));
    EXPECT_EQ(line->p1(), Point(100, 100));
    EXPECT_EQ(line->p2(), Point(300, 100));
}

TEST_F(ControllerTest, LeftDoubleClickMakesNoSecondStroke) {
    controller.leftButtonPress({60, 60}, 1);
    controller.leftRelease({60, 60});
    forgetOutput();
    // The count of 2 marks the pen as double-clicked instead of starting a stroke. While the mark
    // stands, the motion and the release below are ignored, so a double click cannot leave a stray
    // line.
    controller.leftButtonPress({60, 60}, 2);
    EXPECT_TRUE(controller.pen().doubleClicked);
    EXPECT_EQ(controller.stroke(), nullptr);
    controller.motion({90, 60});
    controller.leftRelease({90, 60});
    EXPECT_TRUE(canvas.steps().empty());
    EXPECT_TRUE(controller.drawing().lines().empty());
    // The next single press clears the mark and draws again.
    controller.leftButtonPress({60, 60}, 1);
    EXPECT_FALSE(controller.pen().doubleClicked);
    EXPECT_EQ(controller.pen().mode, PenState::Mode::drawing);
}

// ---- right button: picking ---------------------------------------------------

TEST_F(ControllerTest, RightPressOnEmptyCanvasTracesButDoesNotRepaint) {
    Line* line = addLine({100, 100}, {300, 100});
    controller.rightButtonPress({200, 100}, 1);
    controller.rightRelease({200, 100});
    forgetOutput();

    controller.rightButtonPress({600, 500}, 1);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"desni klik"}));
    EXPECT_TRUE(canvas.steps().empty());
    // The line selection and the line text button stay as they were.
    EXPECT_TRUE(line->isSelected());
    EXPECT_TRUE(controller.hasSelectedLine());
    // The gesture is entered even though nothing was picked, so the mode alone does not prove that
    // there is a line or marker to drag.
    EXPECT_EQ(controller.pen().mode, PenState::Mode::dragging);
}

TEST_F(ControllerTest, RightPressSelectsOnlyTheFirstLineNearAndEnablesLineText) {
    Line* first = addLine({100, 100}, {300, 100});
    Line* second = addLine({100, 300}, {400, 300});
    // The press is 2 pixels below the second line and 200 from the first, so the pick goes by
    // distance and not by the order in which the lines were added.
    controller.rightButtonPress({200, 302}, 1);
    controller.rightRelease({200, 302});
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    // The line text command is there to label it.
    EXPECT_TRUE(controller.hasSelectedLine());
    controller.rightButtonPress({200, 98}, 1);
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    EXPECT_EQ(controller.selectedLine(), first);
    EXPECT_TRUE(controller.hasSelectedLine());
    EXPECT_EQ(controller.drawing().selectedLines(), (std::vector<Line*>{first}));
    // One trace line per right press, and none from the releases, since no endpoint was moved and
    // so no revision ran.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"desni klik", "desni klik"}));
    // The selected line is painted with its grab squares.
    const Calls& step = canvas.lastStep();
    // A grab square is 6x6 with its corner 3 pixels up and left of the endpoint: (100, 100) gives
    // 97,97 and (300, 100) gives 297,97. The last check shows that the deselected second line lost
    // its squares.
    EXPECT_TRUE(contains(step, "rect 97,97 6x6"));
    EXPECT_TRUE(contains(step, "rect 297,97 6x6"));
    EXPECT_FALSE(contains(step, "rect 97,297 6x6"));
}

struct GrabCase {
    const char* name;
    Point p1, p2, press;
    // 1 or 2 names the endpoint being dragged; 0 means the whole line moves.
    int draggedEnd;
};

// Distance is the larger of the x and y offsets: (104, 104) is 4 from (100, 100) and still grabs
// endpoint 1, though the straight distance is above 5. The nearer endpoint wins, so (110, 103)
// takes endpoint 2 at distance 3 over endpoint 1 at 10. At 5 from both, neither is grabbed.
TEST_F(ControllerTest, RightPressGrabsTheEndpointWithinFourPixelsElseTheWholeLine) {
    const GrabCase cases[] = {
        {"3 from endpoint 2, 10 from endpoint 1", {100, 100}, {112, 100}, {110, 103}, 2},
        {"5 from both", {100, 100}, {110, 100}, {105, 100}, 0},
        {"on endpoint 1", {100, 100}, {300, 100}, {100, 100}, 1},
        {"4 from endpoint 1", {100, 100}, {300, 100}, {104, 104}, 1},
        {"middle of a long line", {100, 100}, {300, 100}, {200, 100}, 0},
        {"tie picks endpoint 1", {100, 100}, {106, 100}, {103, 100}, 1},
    };
    for (const GrabCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share coordinates, so the line of the previous case has to go first or it could be
        // picked in place of the new one.
        controller.clearScreen();
        Line* line = addLine(c.p1, c.p2);
        controller.rightButtonPress(c.press, 1);
        EXPECT_EQ(controller.pen().draggedLine, line);
        EXPECT_EQ(controller.pen().draggedEnd, c.draggedEnd);
        controller.rightRelease(c.press);
        EXPECT_EQ(controller.pen().draggedLine, nullptr);
    }
}

// ---- right button: dragging --------------------------------------------------

TEST_F(ControllerTest, WholeLineDragMovesByEachMotionAndIsNotRevised) {
    Line* line = addLine({100, 100}, {300, 100});
    const std::int32_t id = line->serialId();
    controller.rightButtonPress({200, 100}, 1);
    forgetOutput();
    controller.motion({210, 103});
    controller.motion({215, 110});
    // Both endpoints shift by the sum of the pointer's moves, (10, 3) + (5, 7) = (15, 10), so
    // length and direction are kept.
    EXPECT_EQ(line->p1(), Point(115, 110));
    EXPECT_EQ(line->p2(), Point(315, 110));
    EXPECT_EQ(repaintCount(), 2);
    // The scene's last moved line is what leads to a revision at release. A whole-line drag leaves
    // it null, and that is why the release below changes nothing.
    EXPECT_EQ(controller.scene().lastMoved(), nullptr);
    controller.rightRelease({215, 110});
    // No revision: nothing traced, the line keeps its place and its id.
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(line->serialId(), id);
    EXPECT_EQ(line->p1(), Point(115, 110));
    EXPECT_TRUE(line->isSelected());
}

TEST_F(ControllerTest, EndpointDragMovesThatEndpointAndIsRevisedAtRelease) {
    Line* line = addLine({100, 100}, {300, 100});
    const std::int32_t id = line->serialId();
    controller.rightButtonPress({299, 101}, 1);
    ASSERT_EQ(controller.pen().draggedEnd, 2);
    forgetOutput();
    controller.motion({299, 150});
    controller.motion({299, 200});
    EXPECT_EQ(line->p1(), Point(100, 100));
    // The endpoint moves by the pointer's offset and does not jump to the pointer. The press was
    // at (299, 101), the pointer ends 99 lower, so (300, 100) becomes (300, 199) and the one-pixel
    // gap from the press remains.
    EXPECT_EQ(line->p2(), Point(300, 199));
    EXPECT_EQ(controller.scene().lastMoved(), line);
    EXPECT_TRUE(trace.lines().empty());
    controller.rightRelease({299, 200});
    // The revision ran: the moved line was renumbered and recognised again.
    EXPECT_EQ(controller.scene().lastMoved(), nullptr);
    // The revision hands out a new serial id but keeps the same line object, so the borrowed
    // pointer is still good here.
    EXPECT_GT(line->serialId(), id);
    EXPECT_FALSE(trace.lines().empty());
    EXPECT_TRUE(isRepaint(canvas.lastStep()));
}

TEST_F(ControllerTest, RightDoubleClickRemovesTheLineWithItsConstraints) {
    Line* keep = addLine({500, 100}, {500, 400});
    Line* doomed = addLine({100, 100}, {300, 100});
    controller.scene().registerConstraint(std::make_unique<ConnectionConstraint>(keep, doomed, 1));
    // As the toolkit delivers a double click: press, release, press with count 2, release.
    controller.rightButtonPress({200, 100}, 1);
    controller.rightRelease({200, 100});
    forgetOutput();
    controller.rightButtonPress({200, 100}, 2);
    controller.rightRelease({200, 100});

    ASSERT_EQ(controller.drawing().lines().size(), 1u);
    EXPECT_EQ(controller.drawing().lines().front(), keep);
    // The deleted line's address is only compared, not followed. The constraint must be gone from
    // the drawing's list and from the surviving line's own list, as an entry in either one would
    // refer to a deleted line.
    for (const Constraint* c : controller.drawing().constraints()) {
        EXPECT_NE(c->lineA(), doomed);
        EXPECT_NE(c->lineB(), doomed);
    }
    for (const Constraint* c : keep->constraints()) EXPECT_NE(c->otherLine(keep), doomed);
    // One repaint covers the press and the release together. The second press also leaves no trace
    // text, unlike a single right press.
    EXPECT_EQ(canvas.steps().size(), 1u);
    EXPECT_TRUE(isRepaint(canvas.lastStep()));
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(controller.pen().mode, PenState::Mode::idle);
    // The deleted line was the selected one: nothing is left to label.
    EXPECT_FALSE(controller.hasSelectedLine());
}

TEST_F(ControllerTest, RightDoubleClickOnEmptyCanvasOnlyRepaints) {
    addLine({100, 100}, {300, 100});
    // A double click repaints even when it hits nothing, whereas a single press on empty canvas
    // does not.
    controller.rightButtonPress({600, 500}, 2);
    EXPECT_EQ(controller.drawing().lines().size(), 1u);
    EXPECT_EQ(canvas.steps().size(), 1u);
    EXPECT_TRUE(isRepaint(canvas.lastStep()));
}

TEST_F(ControllerTest, DoubleClickDuringADragNeitherDeletesNorStrandsTheGesture) {
    Line* line = addLine({100, 100}, {300, 100});
    controller.rightButtonPress({200, 100}, 1);
    // While a drag is running, a press with count 2 of either button is ignored: it neither
    // deletes the line nor sets the double-click mark. The drag goes on from its old reference
    // point, so the 5-pixel motion below moves x from 100 to 105.
    controller.rightButtonPress({200, 100}, 2);
    controller.leftButtonPress({200, 100}, 2);
    EXPECT_EQ(controller.drawing().lines().front(), line);
    EXPECT_FALSE(controller.pen().doubleClicked);
    controller.motion({205, 100});
    EXPECT_EQ(line->p1(), Point(105, 100));
    controller.rightRelease({205, 100});
    EXPECT_EQ(controller.pen().mode, PenState::Mode::idle);
}

// ---- constraint markers ------------------------------------------------------

class MarkerTest : public ControllerTest {
  protected:
    // Also called by hand from a test loop after a clear, to build the figure again. It reassigns
    // all three pointers, so those of the cleared figure are not used by mistake.
    void SetUp() override {
        a = addLine({100, 100}, {300, 100});
        b = addLine({500, 100}, {500, 400});
        joint =
            controller.scene().registerConstraint(std::make_unique<ConnectionConstraint>(a, b, 3));
        forgetOutput();
    }
    // The marker is a circle at a's endpoint 2, (300, 100).
    bool markerDrawnArmed() const { return armedIn(canvas.lastStep()); }
    // Finds the marker by its red colour and arc with one call between them, and reads the armed
    // state from that call: width 2 is armed, another width is not. A missing marker is reported
    // as a failure, since returning false alone would look like a disarmed one. Writing i + 2 <
    // size keeps the unsigned bound from wrapping on a step of fewer than two calls.
    static bool armedIn(const Calls& step) {
        for (std::size_t i = 0; i + 2 < step.size(); ++i) {
            if (step[i] == "fg 255,0,0" && step[i + 2] == "arc 292,92 16x16 0 23040") {
                return step[i + 1] == "width 2";
            }
        }
        ADD_FAILURE() << "marker not drawn";
        return false;
    }
    // Compares addresses without following the pointer, so it can be asked after the constraint
    // was removed.
    bool markerPresent() const {
        return std::find(controller.drawing().constraints().begin(),
                         controller.drawing().constraints().end(),
                         joint) != controller.drawing().constraints().end();
    }

    // Counts by kind and not by address, which would also reveal a connection that had been
    // replaced by a new object.
    int connectionCount() const {
        return static_cast<int>(std::count_if(
            controller.drawing().constraints().begin(), controller.drawing().constraints().end(),
            [](const Constraint* c) { return c->kind() == ConstraintKind::connection; }));
    }
    int listedOn(const Line* line) const {
        return static_cast<int>(
            std::count(line->constraints().begin(), line->constraints().end(), joint));
    }

    Line* a = nullptr;
    Line* b = nullptr;
    Constraint* joint = nullptr;
};

TEST_F(MarkerTest, RightPressArmsTheMarker) {
    // The press is 5 below the joint (300, 100), one pixel too far to pick line a but still on the
    // marker's ring. The other marker tests reuse this point for the same reason.
    controller.rightButtonPress({300, 105}, 1);
    EXPECT_EQ(controller.pen().selectedConstraint, joint);
    EXPECT_EQ(controller.pen().draggedLine, nullptr);
    EXPECT_TRUE(joint->isSelected());
    EXPECT_EQ(repaintCount(), 1);
    EXPECT_TRUE(markerDrawnArmed());
    // Picking a marker leaves the line selection alone.
    EXPECT_FALSE(controller.hasSelectedLine());
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
}

TEST_F(MarkerTest, ALineOverlappingTheMarkerIsPickedFirst) {
    // 4 pixels from a's last walked pixel and on the marker's ring.
    ASSERT_TRUE(joint->isNear({303, 100}));
    controller.rightButtonPress({303, 100}, 1);
    EXPECT_EQ(controller.pen().draggedLine, a);
    EXPECT_EQ(controller.pen().selectedConstraint, nullptr);
    EXPECT_FALSE(joint->isSelected());
}

TEST_F(MarkerTest, HiddenMarkersAreNotPickedAndNothingRepaints) {
    // Hidden markers cannot be picked: the press is still traced, but with no target it does not
    // repaint, and the release finds no constraint to remove.
    controller.setConstraintsShown(false);
    forgetOutput();  // the command's own repaint
    controller.rightButtonPress({300, 105}, 1);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"desni klik"}));
    EXPECT_EQ(controller.pen().selectedConstraint, nullptr);
    EXPECT_FALSE(joint->isSelected());
    EXPECT_TRUE(canvas.steps().empty());
    controller.rightRelease({300, 105});
    EXPECT_TRUE(markerPresent());
}

struct ArmCase {
    const char* name;
    std::vector<Point> path;  // motions after the press at (300, 105)
    bool removed;
};

// The ring has a hole: points 3 to 6 pixels from the joint count as near, while 1 pixel away or
// the centre itself does not. What decides is the pointer's last place. In the final case (300,
// 95) arms, (330, 100) disarms, (296, 100) arms again and (300, 100) disarms, so the constraint
// stays.
TEST_F(MarkerTest, ReleasingWhileArmedRemovesTheConstraint) {
    const ArmCase cases[] = {
        {"release without moving", {}, true},
        {"moved along the ring", {{306, 106}, {294, 94}}, true},
        {"moved off the ring", {{300, 120}}, false},
        {"moved onto the joint itself", {{300, 101}}, false},
        {"moved off and back", {{300, 120}, {300, 95}}, true},
        {"moved on, off, on, off", {{300, 95}, {330, 100}, {296, 100}, {300, 100}}, false},
    };
    for (const ArmCase& c : cases) {
        SCOPED_TRACE(c.name);
        controller.clearScreen();
        SetUp();
        controller.rightButtonPress({300, 105}, 1);
        // The press itself arms the marker, so an empty path ends armed and the release removes
        // the constraint.
        bool armed = true;
        for (Point p : c.path) {
            controller.motion(p);
            armed = joint->isNear(p);
            EXPECT_EQ(joint->isSelected(), armed);
            EXPECT_EQ(markerDrawnArmed(), armed);
        }
        // Checks the table against the marker's own nearness test before the release, so a wrong
        // entry fails here and not as a puzzling removal result.
        ASSERT_EQ(armed, c.removed);
        // Releasing at the last motion's point keeps the release from adding a movement of its
        // own.
        const Point last = c.path.empty() ? Point{300, 105} : c.path.back();
        forgetOutput();
        controller.rightRelease(last);
        EXPECT_EQ(markerPresent(), !c.removed);
        EXPECT_EQ(connectionCount(), c.removed ? 0 : 1);
        EXPECT_EQ(controller.pen().selectedConstraint, nullptr);
        // The lines stay where they were; the marker is gone from the repaint.
        EXPECT_EQ(a->p2(), Point(300, 100));
        EXPECT_EQ(b->p1(), Point(500, 100));
        // While the joint stands, each of its two lines lists it once, hence 2. After removal
        // neither list may keep its address.
        EXPECT_EQ(listedOn(a) + listedOn(b), c.removed ? 0 : 2);
        EXPECT_EQ(contains(canvas.lastStep(), "arc 292,92 16x16 0 23040"), !c.removed);
        // The joint may be followed only if it was kept.
        if (!c.removed) {
            EXPECT_FALSE(joint->isSelected());
        }
    }
}

TEST_F(MarkerTest, HidingMarkersDuringTheGestureKeepsTheConstraint) {
    controller.rightButtonPress({300, 105}, 1);
    controller.setConstraintsShown(false);
    controller.rightRelease({300, 105});
    EXPECT_TRUE(markerPresent());
    // The release must disarm the marker although it is hidden, or it would reappear armed when
    // markers are shown again.
    EXPECT_FALSE(joint->isSelected());
}

// A command that lands in the middle of a marker's drag becomes an undo step
// of its own; stepping back over it must not bring the marker back armed
// once the drag is over.
TEST(MarkerUndo, UndoAfterACommandCutIntoAMarkerDragLeavesNoMarkerArmed) {
    const std::vector<std::pair<const char*, std::function<void(SketchController&)>>> commands = {
        {"clear screen", [](SketchController& c) { c.clearScreen(); }},
        {"colour", [](SketchController& c) { c.setPenColor(colors::red); }},
        {"width", [](SketchController& c) { c.setPenWidth(4); }},
        {"label", [](SketchController& c) { c.setLineText("a"); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // A new rig for each command gives it an undo history of its own, so the steps counted
        // below belong to this gesture and figure.
        ControllerRig rig;
        SketchController& controller = rig.controller;
        Line* a = rig.addLine({100, 100}, {300, 100});
        Line* b = rig.addLine({500, 100}, {500, 400});
        const Constraint* joint =
            controller.scene().registerConstraint(std::make_unique<ConnectionConstraint>(a, b, 3));
        controller.rightButtonPress({300, 105}, 1);
        ASSERT_EQ(controller.pen().selectedConstraint, joint);
        command(controller);
        controller.rightRelease({300, 105});
        int steps = 0;
        // Walks back until nothing is left to undo and checks the controller's rules at every
        // stop, since a marker left armed could be stored in any one of the states. The redo loop
        // then checks the way forward.
        while (controller.undo()) {
            ++steps;
            EXPECT_EQ(controllerViolations(controller), std::vector<std::string>{});
        }
        // Without at least one step the loop above would pass without having checked anything.
        EXPECT_GE(steps, 1);
        while (controller.redo()) {
            EXPECT_EQ(controllerViolations(controller), std::vector<std::string>{});
        }
    }
}

// ---- pen ---------------------------------------------------------------------

TEST_F(ControllerTest, SelectedLineTakesThePenUntilDeselected) {
    Line* line = addLine({100, 100}, {300, 100});
    controller.setPenColor({255, 0, 0});
    controller.setPenWidth(3);
    // Unselected: choosing a pen changes no line.
    EXPECT_EQ(line->color(), colors::black);
    EXPECT_EQ(line->width(), 1);

    // Selecting a line gives it the current pen at once, without another pen command: it turns
    // from black, width 1, to red, width 3.
    controller.rightButtonPress({200, 100}, 1);
    EXPECT_EQ(line->color(), LineColor(255, 0, 0));
    EXPECT_EQ(line->width(), 3);
    const Calls& step = canvas.lastStep();
    ASSERT_GE(step.size(), 5u);
    // Calls 0 and 1 are the white background, so the first line's calls start at index 2.
    EXPECT_EQ((Calls{step[2], step[3], step[4]}),
              (Calls{"fg 255,0,0", "width 3", "line 100,100 300,100"}));
    controller.rightRelease({200, 100});

    controller.setPenColor({0, 0, 255});
    controller.setPenWidth(5);
    EXPECT_EQ(line->color(), LineColor(0, 0, 255));
    EXPECT_EQ(line->width(), 5);

    // This click draws nothing because the pointer does not move; it serves to deselect. Later pen
    // choices then leave the line at blue, width 5.
    controller.leftButtonPress({50, 500}, 1);
    controller.leftRelease({50, 500});
    controller.setPenColor({0, 255, 0});
    controller.setPenWidth(2);
    EXPECT_EQ(line->color(), LineColor(0, 0, 255));
    EXPECT_EQ(line->width(), 5);
}

// ---- commands ------------------------------------------------------------------

struct CommandCase {
    const char* what;
    std::function<void(SketchController&)> command;
};

TEST_F(ControllerTest, EveryCommandRepaintsOnceAndTheSelectedLineShowsItsEffect) {
    // The pen and the marker setting carry over from case to case, because clearing resets
    // neither. The expose case has to stay last: the check after the loop reads the selected line,
    // which the clear case would leave null, and expects it to have no label.
    const CommandCase cases[] = {
        {"Clear screen", [](SketchController& c) { c.clearScreen(); }},
        {"Show constraints", [](SketchController& c) { c.setConstraintsShown(true); }},
        {"Hide constraints", [](SketchController& c) { c.setConstraintsShown(false); }},
        {"pen colour",
         [](SketchController& c) {
             c.setPenColor({255, 0, 0});
         }},
        {"pen width", [](SketchController& c) { c.setPenWidth(3); }},
        {"line text", [](SketchController& c) { c.setLineText("roof"); }},
        {"expose", [](SketchController& c) { c.redraw(); }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        controller.clearScreen();
        addLine({100, 100}, {300, 100});
        controller.rightButtonPress({200, 100}, 1);
        controller.rightRelease({200, 100});
        forgetOutput();
        c.command(controller);
        ASSERT_EQ(canvas.steps().size(), 1u);
        EXPECT_TRUE(isRepaint(canvas.lastStep()));
        const Line* line = controller.selectedLine();
        if (line == nullptr) continue;  // cleared
        const Calls& step = canvas.lastStep();
        // Built from the line's current attributes, so the search proves that the repaint used the
        // new colour or width and not the one from before the command. The search needs both calls
        // side by side and in this order.
        const Calls lineStart = {"fg " + std::to_string(line->color().red) + "," +
                                     std::to_string(line->color().green) + "," +
                                     std::to_string(line->color().blue),
                                 "width " + std::to_string(line->width())};
        EXPECT_NE(std::search(step.begin(), step.end(), lineStart.begin(), lineStart.end()),
                  step.end());
        if (!line->label().empty()) {
            // The text starts at x = 186, which is 14 left of the line's midpoint x, (100 + 300) /
            // 2 = 200.
            EXPECT_TRUE(contains(step, "text 186,100 roof"));
        }
    }
    EXPECT_EQ(controller.selectedLine()->label(), "");  // exposed: nothing labelled
}

TEST_F(ControllerTest, LineTextWithoutASelectedLineOnlyRepaints) {
    Line* line = addLine({100, 100}, {300, 100});
    controller.setLineText("roof");
    // With no line selected the text goes nowhere: the one line in the drawing is not labelled
    // just because it is there.
    EXPECT_EQ(line->label(), "");
    EXPECT_EQ(repaintCount(), 1);
}

// ---- Clear screen ------------------------------------------------------------

TEST_F(ControllerTest, ClearScreenEmptiesTheDrawingAndKeepsThePen) {
    Line* a = addLine({100, 100}, {300, 100});
    Line* b = addLine({500, 100}, {500, 400});
    controller.scene().registerConstraint(std::make_unique<ConnectionConstraint>(a, b, 3));
    controller.rightButtonPress({200, 100}, 1);
    controller.rightRelease({200, 100});
    controller.setPenColor({0, 255, 255});
    controller.setPenWidth(4);
    controller.setConstraintsShown(false);
    // Read before the clear, so the comparison at the end shows that numbering did not restart and
    // an id from before the clear is not given out again.
    const std::int32_t lastId = controller.drawing().serialCounter();
    forgetOutput();

    controller.clearScreen();
    EXPECT_TRUE(controller.drawing().lines().empty());
    EXPECT_TRUE(controller.drawing().constraints().empty());
    EXPECT_FALSE(controller.hasSelectedLine());
    // The step is compared as a whole: background alone, with no line, grab square or marker after
    // it.
    EXPECT_EQ(canvas.lastStep(), (Calls{"fg 255,255,255", "fill 0,0 800x600"}));
    EXPECT_EQ(controller.pen().color, LineColor(0, 255, 255));
    EXPECT_EQ(controller.pen().width, 4);
    EXPECT_FALSE(controller.constraintsShown());
    // Serial ids go on counting.
    Line* next = addLine({10, 10}, {10, 200});
    EXPECT_GT(next->serialId(), lastId);
}

// Clear screen may arrive in the middle of a gesture (toolbar buttons are
// reachable from the keyboard): nothing the gesture still points at may be
// touched afterwards.
struct ClearCase {
    const char* name;
    bool leftButton;
    Point press;
    std::vector<Point> before;  // motions before the clear
    // Must hold at least one point, as the last one is also where the button is released. The
    // motions before the clear may be empty.
    std::vector<Point> after;   // motions after it
};

TEST_F(ControllerTest, ClearScreenDuringAGestureLeavesNothingDangling) {
    const ClearCase cases[] = {
        {"whole-line drag", false, {200, 100}, {{210, 100}}, {{220, 100}, {230, 110}}},
        {"endpoint drag", false, {300, 100}, {{310, 120}}, {{320, 130}}},
        {"endpoint picked, not moved yet", false, {300, 100}, {}, {{320, 130}}},
        {"armed marker", false, {300, 105}, {{300, 106}}, {{300, 107}, {300, 140}}},
        {"stroke", true, {50, 300}, {{80, 300}}, {{150, 300}}},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        controller.clearScreen();
        Line* a = addLine({100, 100}, {300, 100});
        Line* b = addLine({500, 100}, {500, 400});
        controller.scene().registerConstraint(std::make_unique<ConnectionConstraint>(a, b, 3));
        if (c.leftButton) {
            controller.leftButtonPress(c.press, 1);
        } else {
            controller.rightButtonPress(c.press, 1);
        }
        for (Point p : c.before) controller.motion(p);

        controller.clearScreen();
        // Checked before any further motion, since the motions and the release that follow would
        // act on these targets. All of them have to be null already, because the clear removed the
        // objects.
        EXPECT_EQ(controller.pen().draggedLine, nullptr);
        EXPECT_EQ(controller.pen().selectedConstraint, nullptr);
        EXPECT_EQ(controller.scene().lastMoved(), nullptr);

        for (Point p : c.after) controller.motion(p);
        const Point end = c.after.back();
        if (c.leftButton) {
            controller.leftRelease(end);
        } else {
            controller.rightRelease(end);
        }
        EXPECT_EQ(controller.pen().mode, PenState::Mode::idle);
        EXPECT_EQ(controller.stroke(), nullptr);
        EXPECT_EQ(controller.scene().lastMoved(), nullptr);
        // A right gesture's objects are gone and nothing new appeared.
        if (!c.leftButton) {
            EXPECT_TRUE(controller.drawing().lines().empty());
        }
        // The stroke case is not held to an empty drawing; it asks only that the gesture ends
        // idle, with no stroke and no moved line left.
        EXPECT_TRUE(controller.drawing().constraints().empty() || c.leftButton);
    }
}

TEST_F(ControllerTest, ClearScreenCutsAnEndpointDragShortWithoutARevision) {
    Line* a = addLine({100, 100}, {300, 100});
    Line* b = addLine({300, 100}, {300, 400});
    controller.scene().registerConstraint(std::make_unique<ConnectionConstraint>(a, b, 3));
    controller.rightButtonPress({300, 101}, 1);
    controller.motion({310, 120});
    // Makes sure a revision is really pending at this point, otherwise the silence checked below
    // would prove nothing.
    ASSERT_NE(controller.scene().lastMoved(), nullptr);
    // A second capture, opened after the drag, sees only what the clear and the rest of the
    // gesture print. The right press had already been traced before it.
    TraceCapture afterClear;
    controller.clearScreen();
    controller.motion({320, 130});
    controller.rightRelease({320, 130});
    // Revising the cleared figure would print its recognition and bring its
    // constraints back into the empty drawing.
    EXPECT_TRUE(afterClear.lines().empty());
    EXPECT_TRUE(controller.drawing().constraints().empty());
    EXPECT_TRUE(controller.drawing().lines().empty());
}

TEST(ControllerLifetime, AStrokeInProgressIsFreedWithTheController) {
    TraceCapture trace;
    HeadlessCanvas canvas{recordingCanvas()};
    {
        // The controller lives in an inner scope so that it is destroyed while the stroke is still
        // open, before the canvas it refers to. No release is sent, which leaves its destructor as
        // the one place to free the stroke.
        SketchController controller(canvas);
        controller.leftButtonPress({10, 10}, 1);
        controller.motion({400, 300});
        ASSERT_NE(controller.stroke(), nullptr);
    }
    // The leak checker of the sanitized build reports a stroke left behind.
    SUCCEED();
}

}  // namespace
}  // namespace orlek::test
