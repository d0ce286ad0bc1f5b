// Strokes through the real segmenter and scene.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ConnectionConstraint.h"
#include "tests/harness/ControllerHarness.h"

namespace orlek::test {
namespace {

// The release repeats the point of the single motion, so the whole segment is travelled in one
// jump and the release adds no distance.
void drawStroke(SketchController& controller, Point from, Point to) {
    controller.leftButtonPress(from, 1);
    controller.motion(to);
    controller.leftRelease(to);
}

TEST_F(ControllerTest, AHorizontalStrokeBecomesOneLineInThePen) {
    controller.setPenColor({255, 0, 255});
    controller.setPenWidth(3);
    forgetOutput();  // the commands' own repaints
    drawStroke(controller, {100, 100}, {200, 100});

    ASSERT_EQ(controller.drawing().lines().size(), 1u);
    const Line* line = controller.drawing().lines().front();
    EXPECT_EQ(line->color(), LineColor(255, 0, 255));
    EXPECT_EQ(line->width(), 3);
    EXPECT_EQ(line->p1().y, 100);
    EXPECT_EQ(line->p2().y, 100);
    // The pointer covers 100 pixels, but the segmenter may place the ends slightly differently;
    // lengths from 97 to 101 pass.
    EXPECT_NEAR(line->length(), 99.0, 2.0);
    EXPECT_FALSE(line->isSelected());
    EXPECT_EQ(controller.stroke(), nullptr);
    EXPECT_EQ(traceCount("stevilo novih objektov: 1"), 1);

    // Press repaint, first piece, the motion's piece, last piece, final repaint.
    ASSERT_EQ(canvas.steps().size(), 5u);
    EXPECT_EQ(canvas.steps()[2], (Calls{"fg 255,0,255", "width 3", "line 100,100 200,100"}));
    const Calls& last = canvas.lastStep();
    ASSERT_TRUE(isRepaint(last));
    const Calls drawn = lineCalls(*line);
    // The line's calls must appear as one unbroken run somewhere in the repaint, so whatever is
    // painted before or after them does not matter.
    EXPECT_TRUE(std::search(last.begin(), last.end(), drawn.begin(), drawn.end()) != last.end());
}

TEST_F(ControllerTest, ASecondStrokeJoinsTheFirstAndItsMarkerCanBeRemoved) {
    drawStroke(controller, {100, 100}, {300, 100});
    drawStroke(controller, {300, 100}, {300, 300});
    ASSERT_EQ(controller.drawing().lines().size(), 2u);
    const ConnectionConstraint* joint = nullptr;
    for (const Constraint* c : controller.drawing().constraints()) {
        if (c->kind() == ConstraintKind::connection) {
            // The cast is sound only because the kind was checked just above.
            joint = static_cast<const ConnectionConstraint*>(c);
        }
    }
    ASSERT_NE(joint, nullptr);
    // Counted before the click, since the corner may carry other constraints that must survive it:
    // exactly one may go.
    const std::size_t before = controller.drawing().constraints().size();

    // Up and to the right of the corner: on the ring, 5 pixels from both lines.
    const Point onRing{joint->joint().x + 5, joint->joint().y - 5};
    forgetOutput();
    // The lines leave the corner to the left and downwards, so this spot lies off both and the
    // press takes the marker, not a line.
    controller.rightButtonPress(onRing, 1);
    // Compared between press and release, while the constraint is still in the drawing; the
    // release removes it, so joint must not be used afterwards.
    EXPECT_EQ(controller.pen().selectedConstraint, joint);
    controller.rightRelease(onRing);
    EXPECT_EQ(controller.drawing().constraints().size(), before - 1);
    for (const Constraint* c : controller.drawing().constraints()) {
        EXPECT_NE(c->kind(), ConstraintKind::connection);
    }
    EXPECT_EQ(traceCount("desni klik"), 1);
}

}  // namespace
}  // namespace orlek::test
