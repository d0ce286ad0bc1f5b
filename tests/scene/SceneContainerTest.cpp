// The scene as a container: registering, removing, drawing, and the drag
// walks that keep joined lines together.
#include <algorithm>

#include "graphics/RecordingPainter.h"
#include "tests/harness/SceneFixture.h"

namespace orlek::test {
namespace {

// Builds small figures by hand, joins or relates their lines, and checks what the scene does when
// something is registered, removed, purged, drawn or dragged. A constraint stands both in the
// drawing's list and in the list of each line it ties, so the tests look at both sides. A drag
// starts at one line and spreads over connections, not over other relations; the tests then check
// the positions, the marks on the lines and lastMoved.
bool lists(const Line* line, const Constraint* constraint) {
    const auto& list = line->constraints();
    return std::find(list.begin(), list.end(), constraint) != list.end();
}

TEST_F(SceneTest, RegisteringAppendsAndAttachesAndUnregisteringUndoesBothWithoutMovingLines) {
    Line* a = existing({0, 0}, {100, 0});
    Line* b = existing({100, 0}, {100, 80});
    Constraint* joint = connect(a, b, 3);
    Constraint* level = relate<HorizontalConstraint>(a);
    EXPECT_EQ(drawingKinds(),
              (std::vector{ConstraintKind::connection, ConstraintKind::horizontal}));
    EXPECT_TRUE(lists(a, joint) && lists(b, joint) && lists(a, level));

    scene.unregisterConstraint(joint);
    EXPECT_EQ(drawingKinds(), (std::vector{ConstraintKind::horizontal}));
    EXPECT_EQ(kindsOf(a), (std::vector{ConstraintKind::horizontal}));
    EXPECT_TRUE(b->constraints().empty());
    EXPECT_EQ(a->p2(), Point(100, 0));
    EXPECT_EQ(b->p1(), Point(100, 0));
    EXPECT_EQ(b->p2(), Point(100, 80));
}

TEST_F(SceneTest, RemovingALineTakesOutAllItsConstraintsAndLeavesTheOthersInPlace) {
    Line* line = existing({0, 0}, {100, 0});
    Line* joined = existing({100, 0}, {100, 90});
    Line* parallel = existing({0, 50}, {100, 50});
    // Ties the two remaining lines to each other, so it must survive while the three constraints
    // on the removed line go, two of which also have to leave another line's list.
    Constraint* keep = relate<EqualLengthConstraint>(joined, parallel);
    connect(line, joined, 3);
    relate<ParallelConstraint>(line, parallel);
    relate<HorizontalConstraint>(line);

    scene.removeLine(line);

    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.front(), joined);
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints.front(), keep);
    EXPECT_EQ(kindsOf(joined), (std::vector{ConstraintKind::equalLength}));
    EXPECT_EQ(kindsOf(parallel), (std::vector{ConstraintKind::equalLength}));
    EXPECT_EQ(joined->p1(), Point(100, 0));
    EXPECT_EQ(parallel->p1(), Point(0, 50));
}

TEST_F(SceneTest, RemovingTheLastDraggedLineForgetsIt) {
    Line* line = existing({0, 0}, {100, 0});
    scene.dragEndpoint(line, 2, {5, 5});
    EXPECT_EQ(scene.lastMoved(), line);
    scene.removeLine(line);
    EXPECT_EQ(scene.lastMoved(), nullptr);
    EXPECT_TRUE(lines.empty());
}

// The four are registered as invalid, invalid, valid, invalid. A loop that steps on after erasing
// would pass over the second, and the last one tries the end of the list.
TEST_F(SceneTest, PurgeTakesOutEveryInvalidConstraintIncludingTwoInARow) {
    Line* a = existing({0, 0}, {100, 0});
    Line* b = existing({0, 50}, {100, 50});
    Constraint* first = relate<EqualLengthConstraint>(a, b);
    Constraint* second = relate<ParallelConstraint>(a, b);
    Constraint* valid = relate<HorizontalConstraint>(a);
    Constraint* last = relate<HorizontalConstraint>(b);
    first->invalid = 1;
    second->invalid = 1;
    last->invalid = 1;

    scene.purgeInvalid();

    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints.front(), valid);
    EXPECT_EQ(kindsOf(a), (std::vector{ConstraintKind::horizontal}));
    EXPECT_TRUE(b->constraints().empty());
}

TEST_F(SceneTest, DrawsMarkersFrontToBackAndLinesInDrawingOrder) {
    Line* a = existing({0, 0}, {100, 0});
    Line* b = existing({100, 0}, {100, 80});
    relate<EqualLengthConstraint>(a, b);
    connect(a, b, 3);
    RecordingPainter painter;
    scene.drawConstraints(painter);
    // The equal length draws nothing; the connection gives a 16 by 16 arc box whose corner (92,
    // -8) puts its centre on the joint at (100, 0).
    EXPECT_EQ(painter.calls(),
              (std::vector<std::string>{"fg 255,0,0", "width 1", "arc 92,-8 16x16 0 23040"}));
    painter.clear();
    scene.drawLines(painter);
    EXPECT_EQ(painter.calls(),
              (std::vector<std::string>{"fg 0,0,0", "width 1", "line 0,0 100,0", "fg 0,0,0",
                                        "width 1", "line 100,0 100,80"}));
}

// Three lines whose endpoints meet at (50, 0), each pair joined there.
class ThreeAtOnePoint : public SceneTest {
  protected:
    ThreeAtOnePoint() {
        a = existing({0, 0}, {50, 0});    // endpoint 2 at the point
        b = existing({50, 0}, {100, 0});  // endpoint 1
        c = existing({50, 60}, {50, 0});  // endpoint 2
        // The codes name the endpoints that meet: 3 is the first line's endpoint 2 with the
        // second's 1, 4 is 2 with 2, and 2 is 1 with 2. With all three pairs joined, each line can
        // be reached by two routes but must move once.
        connect(a, b, 3);
        connect(a, c, 4);
        connect(b, c, 2);
    }
    Line* a;
    Line* b;
    Line* c;
};

TEST_F(ThreeAtOnePoint, DraggingTheSharedEndpointOfAnyOfThemMovesAllThreeOnce) {
    struct Case {
        int dragged;  // 0 a, 1 b, 2 c
        int endpoint;
    };
    const Case cases[] = {{0, 2}, {1, 1}, {2, 2}};
    Point shared{50, 0};
    for (const Case& drag : cases) {
        Line* dragged[] = {a, b, c};
        const Point delta{3, -4};
        scene.dragEndpoint(dragged[drag.dragged], drag.endpoint, delta);
        // The cases run on one figure without a reset, so the shared point goes from (50, 0) to
        // (53, -4), (56, -8) and (59, -12).
        shared = shared + delta;
        SCOPED_TRACE(drag.dragged);
        EXPECT_EQ(a->p2(), shared);
        EXPECT_EQ(b->p1(), shared);
        EXPECT_EQ(c->p2(), shared);
        EXPECT_EQ(a->p1(), Point(0, 0));
        EXPECT_EQ(b->p2(), Point(100, 0));
        EXPECT_EQ(c->p1(), Point(50, 60));
        EXPECT_EQ(scene.lastMoved(), dragged[drag.dragged]);
        // One mark for each line, still set after an endpoint drag; the sum must be 3 again in
        // every round.
        EXPECT_EQ(a->moved + b->moved + c->moved, 3);
        expectAtRest();
    }
}

TEST_F(ThreeAtOnePoint, DraggingAFarEndpointMovesOnlyThatLine) {
    scene.dragEndpoint(a, 1, {-5, 5});
    EXPECT_EQ(a->p1(), Point(-5, 5));
    EXPECT_EQ(a->p2(), Point(50, 0));
    EXPECT_EQ(b->p1(), Point(50, 0));
    EXPECT_EQ(c->p2(), Point(50, 0));
    EXPECT_EQ(b->moved + c->moved, 0);
    EXPECT_EQ(scene.lastMoved(), a);
    expectAtRest();
}

// Code 1 joins the two first endpoints, and the drag takes a's second, so the joint at (0, 0)
// stays put.
TEST_F(SceneTest, LinesJoinedAtTheirOtherEndsDoNotFollowAnEndpointDrag) {
    Line* a = existing({0, 0}, {100, 0});
    Line* b = existing({0, 0}, {0, 100});
    connect(a, b, 1);
    scene.dragEndpoint(a, 2, {10, 10});
    EXPECT_EQ(a->p2(), Point(110, 10));
    EXPECT_EQ(b->p1(), Point(0, 0));
    EXPECT_EQ(b->p2(), Point(0, 100));
    EXPECT_EQ(b->moved, 0);
}

// The joints close a ring, so the walk comes back to lines it has already moved. Two drags of (7,
// 9), one from b and one from a, must add up to (14, 18) for each line of the triangle.
TEST_F(SceneTest, DraggingOneLineOfATriangleTranslatesTheWholeFigureOnce) {
    Line* a = existing({0, 0}, {100, 0});
    Line* b = existing({100, 0}, {50, 80});
    Line* c = existing({50, 80}, {0, 0});
    Line* apart = existing({300, 300}, {400, 300});
    connect(a, b, 3);
    connect(b, c, 3);
    connect(a, c, 2);
    relate<EqualLengthConstraint>(a, apart);  // not a joint: does not pull

    for (Line* dragged : {b, a}) {
        scene.dragLine(dragged, {7, 9});
        expectAtRest();
    }
    EXPECT_EQ(a->p1(), Point(14, 18));
    EXPECT_EQ(a->p2(), Point(114, 18));
    EXPECT_EQ(b->p2(), Point(64, 98));
    EXPECT_EQ(c->p1(), Point(64, 98));
    EXPECT_EQ(c->p2(), Point(14, 18));
    EXPECT_EQ(apart->p1(), Point(300, 300));
    // Unlike an endpoint drag, dragging a whole line leaves lastMoved unset and the moved marks
    // cleared.
    EXPECT_EQ(scene.lastMoved(), nullptr);
    EXPECT_EQ(a->moved + b->moved + c->moved, 0);
}

TEST_F(SceneTest, ALongChainIsDraggedWithoutRecursion) {
    // Deep enough to overflow a recursive walk under the sanitizers.
    constexpr int count = 100000;
    Line* previous = existing({0, 0}, {1, 0});
    Line* first = previous;
    for (int i = 1; i < count; ++i) {
        Line* next = existing({i, 0}, {i + 1, 0});
        connect(previous, next, 3);
        previous = next;
    }
    scene.dragLine(first, {0, 2});
    EXPECT_EQ(first->p1(), Point(0, 2));
    EXPECT_EQ(previous->p2(), Point(count, 2));
    std::vector<Line*> figure;
    // The drag went through each joint from its first line to its second; this walk starts at the
    // far end and goes the other way, and must also reach the whole chain.
    scene.collectJoined(figure, previous);
    EXPECT_EQ(figure.size(), static_cast<std::size_t>(count));
    scene.clearVisitedMarks();
    scene.clearLineMarks();
}

}  // namespace
}  // namespace orlek::test
