// A gesture that cannot be afforded is refused whole: a stroke past one of
// its limits, or one that would number an object past the largest serial id
// a document may hold. The drawing, its serial counter and the undo history
// stay as they were, the canvas is repainted without the stroke's ink, the
// user is told, and the next gesture works.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "document/DocumentFormat.h"
#include "interaction/ControllerInvariants.h"
#include "tests/harness/ControllerHarness.h"

namespace orlek::test {
namespace {

constexpr auto noLimit = std::numeric_limits<std::size_t>::max();
constexpr auto noPixelLimit = std::numeric_limits<std::uint32_t>::max();

// 20-pixel teeth 8 px apart along a row: one line a tooth side.
std::vector<Point> zigzag(int teeth, Point start = {300, 400}) {
    std::vector<Point> points{start};
    for (int i = 1; i <= teeth; ++i) points.push_back({start.x + 8 * i, start.y - (i % 2) * 20});
    return points;
}

// The pointer jumping between random places of the canvas.
std::vector<Point> scribble(int motions) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> x(0, 799);
    std::uniform_int_distribution<std::int32_t> y(0, 599);
    std::vector<Point> points;
    for (int i = 0; i < motions; ++i) points.push_back({x(random), y(random)});
    return points;
}

struct History {
    std::size_t undo;
    std::size_t redo;
    std::size_t made;
    friend bool operator==(const History&, const History&) = default;
};

class StrokeRefusalTest : public ControllerTest {
  protected:
    void stroke(const std::vector<Point>& points) {
        controller.leftButtonPress(points.front(), 1);
        for (std::size_t i = 1; i < points.size(); ++i) controller.motion(points[i]);
        controller.leftRelease(points.back());
    }

    // A box, a line selected, and a stroke taken back: something to keep,
    // a selection to keep and a step to redo.
    void drawSomething() {
        stroke({{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 101}});
        stroke({{400, 100}, {500, 150}});
        stroke({{400, 300}, {550, 300}});
        controller.undo();
        controller.undo();
        controller.rightButtonPress({150, 100}, 1);
        controller.rightRelease({150, 100});
        ASSERT_NE(controller.selectedLine(), nullptr);
        ASSERT_TRUE(controller.history().canRedo());
        EXPECT_EQ(controller.takeNotice(), "");
        forgetOutput();
    }

    History history() {
        return {controller.history().undoCount(), controller.history().redoCount(),
                controller.history().stepsMade()};
    }
};

struct RefusedCase {
    const char* name;
    StrokeLimits limits;
    float split;
    float merge;
    std::vector<Point> points;
    const char* notice;  // a part of it
};

TEST_F(StrokeRefusalTest, AStrokePastALimitLeavesTheDrawingAndHistoryAndIsAnnounced) {
    const RefusedCase cases[] = {
        {"too many pixels", {2000, noLimit, noLimit}, 6.0f, 1.0f, zigzag(120), "pixels"},
        {"too many lines", {noPixelLimit, 10, noLimit}, 6.0f, 1.0f, zigzag(12), "lines"},
        {"too many relations", {noPixelLimit, noLimit, 6}, 6.0f, 1.0f, zigzag(8), "relations"},
        // At the default limits: a scribble over the whole canvas is far
        // past the pixels, a hatch at the finest tolerances past the lines.
        {"a scribble at the defaults", {}, 6.0f, 1.0f, scribble(1000), "pixels"},
        {"a hatch at split 0 and merge 0", {}, 0.0f, 0.0f, zigzag(2100, {20, 580}), "lines"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        SketchController& ctl = controller;
        ctl.clearScreen();
        drawSomething();
        ctl.setStrokeLimits(c.limits);
        ctl.parameters().splitTolerance = c.split;
        ctl.parameters().mergeTolerance = c.merge;
        const DrawingState before = ctl.drawing().state();
        const History steps = history();

        stroke(c.points);

        EXPECT_EQ(ctl.drawing().state(), before);
        EXPECT_EQ(history(), steps);
        EXPECT_TRUE(ctl.history().seesTheDrawing());
        const std::string notice = ctl.takeNotice();
        EXPECT_NE(notice.find("not kept"), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        EXPECT_EQ(ctl.takeNotice(), "");
        // The ink is painted over by a whole repaint of the drawing as it is.
        ASSERT_FALSE(canvas.steps().empty());
        EXPECT_TRUE(isRepaint(canvas.lastStep()));
        EXPECT_EQ(ctl.stroke(), nullptr);
        EXPECT_FALSE(ctl.pen().pressed());
        EXPECT_EQ(controllerViolations(ctl), std::vector<std::string>{});

        // The program goes on: the redo step is still there, and a stroke
        // within the limits is kept.
        ctl.setStrokeLimits({});
        ctl.parameters() = RecognizerParameters{};
        EXPECT_TRUE(ctl.redo());
        const std::size_t lines = ctl.drawing().lines().size();
        stroke({{600, 500}, {700, 500}});
        EXPECT_EQ(ctl.drawing().lines().size(), lines + 1);
        EXPECT_EQ(ctl.takeNotice(), "");
    }
}

TEST_F(StrokeRefusalTest, AStrokeTooLongIsAnnouncedWhileItIsDrawnAndItsPointsAreLetGo) {
    controller.setStrokeLimits({2000, noLimit, noLimit});
    const std::vector<Point> points = zigzag(120);
    controller.leftButtonPress(points.front(), 1);
    std::size_t i = 1;
    while (controller.stroke() != nullptr && i < points.size()) controller.motion(points[i++]);
    EXPECT_LT(i, points.size());
    EXPECT_NE(controller.takeNotice().find("too long"), std::string::npos);
    for (; i < points.size(); ++i) controller.motion(points[i]);
    controller.leftRelease(points.back());
    EXPECT_TRUE(controller.drawing().lines().empty());
    EXPECT_EQ(controller.drawing().serialCounter(), 0);
}

TEST_F(StrokeRefusalTest, StrokesWithinTheLimitsAreKeptAsBefore) {
    // A long scribble of short moves and a long zigzag at the defaults: far
    // longer than a person draws in one stroke, and kept.
    stroke(zigzag(400, {20, 300}));
    EXPECT_EQ(controller.takeNotice(), "");
    EXPECT_GE(controller.drawing().lines().size(), 300u);
}

// What the program saves, it opens: at the largest serial id a document may
// hold, a new object is refused, and whatever was drawn opens again.
TEST_F(StrokeRefusalTest, ADrawingAtTheLastSerialIdsSavesWhatOpensAgain) {
    const std::int32_t below[] = {0, 1, 2, 5, 40, 1000};
    for (const std::int32_t room : below) {
        SCOPED_TRACE(room);
        Document document;
        document.drawing.lines.push_back({1, {20, 20}, {60, 20}, {}, 1, "", false});
        document.drawing.serialCounter = maxDocumentSerialId - room;
        controller.openDocument(document);
        ASSERT_EQ(controller.drawing().serialCounter(), maxDocumentSerialId - room);
        const DrawingState before = controller.drawing().state();

        // A box: four lines and their joints, axes, parallels and lengths.
        stroke({{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 101}});

        const std::string notice = controller.takeNotice();
        if (room == 0) {
            EXPECT_EQ(controller.drawing().state(), before);
            EXPECT_NE(notice.find("serial ids"), std::string::npos) << notice;
        }
        if (controller.drawing().state() == before) {
            EXPECT_NE(notice, "");
        } else {
            EXPECT_EQ(notice, "");
        }
        EXPECT_LE(controller.drawing().serialCounter(), maxDocumentSerialId);
        const DocumentReadResult read = readDocument(writeDocument(controller.document()));
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.document->drawing, controller.drawing().state());
        EXPECT_EQ(controllerViolations(controller), std::vector<std::string>{});
    }
}

TEST_F(StrokeRefusalTest, AnEndpointDragThatNeedsASerialIdPastTheLastIsPutBack) {
    stroke({{100, 100}, {200, 100}, {200, 200}});
    Document document = controller.document();
    document.drawing.serialCounter = maxDocumentSerialId;
    controller.openDocument(document);
    const DrawingState before = controller.drawing().state();
    // Dragged by its free end, the line is renumbered as the newest.
    const Point end = controller.drawing().lines().front()->p1();
    controller.rightButtonPress(end, 1);
    controller.motion({end.x - 10, end.y + 30});
    controller.rightRelease({end.x - 10, end.y + 30});
    const DrawingState after = controller.drawing().state();
    EXPECT_EQ(after.lines, before.lines);
    EXPECT_EQ(after.constraints, before.constraints);
    EXPECT_EQ(after.serialCounter, maxDocumentSerialId);
    EXPECT_NE(controller.takeNotice(), "");
    EXPECT_TRUE(readDocument(writeDocument(controller.document())).ok());
}

}  // namespace
}  // namespace orlek::test
