// Handing a stroke's lines to the scene, and the revision after an
// endpoint drag: which lines are compared, and the whole trace.
#include "tests/harness/Golden.h"
#include "tests/harness/SceneFixture.h"

namespace orlek::test {
namespace {

// The stroke reaches the post with its third line alone, whose end (298,103) lies 2 and 3 pixels
// off the post's end (300,100). Such a stroke is related within itself and not snapped. The next
// test draws the same lines from the post outward and gets the opposite result.
TEST_F(SceneTest, AStrokeTouchingAFigureOnlyWithItsLastLineIsRelatedWithinItself) {
    Line* post = existing({300, 0}, {300, 100});
    const auto made =
        stroke({{{0, 300}, {100, 300}}, {{100, 300}, {100, 200}}, {{100, 200}, {298, 103}}});
    EXPECT_TRUE(matchesGoldenLines("scene/stroke_touching_only_with_last_line.trace", traced()));
    using K = ConstraintKind;
    // In order of registration: the first line is horizontal, joined to the second and as long as
    // it, 100 pixels each; the second is vertical and joined to the third. The third is about 220
    // pixels long and gets no length relation.
    EXPECT_EQ(drawingKinds(), (std::vector{K::horizontal, K::connection, K::equalLength,
                                           K::vertical, K::connection}));
    EXPECT_TRUE(post->constraints().empty());
    ASSERT_EQ(lines.size(), 4u);
    // The post was there first, so the stroke's lines follow it in the order they were drawn.
    EXPECT_EQ(*std::next(lines.begin()), made[0]);
    EXPECT_EQ(lines.back(), made[2]);
    EXPECT_EQ(made[2]->p2(), Point(298, 103));
    expectAtRest();
}

TEST_F(SceneTest, AStrokeTouchingAFigureWithItsFirstLineIsSnappedOntoIt) {
    Line* post = existing({300, 0}, {300, 100});
    const auto made =
        stroke({{{298, 103}, {100, 200}}, {{100, 200}, {100, 300}}, {{100, 300}, {0, 300}}});
    EXPECT_TRUE(matchesGoldenLines("scene/stroke_touching_with_first_line.trace", traced()));
    // The snap shifts the first line by (300-298, 100-103) = (2,-3), which takes its other end
    // from (100,200) to (102,197). The second line then follows the first and the third follows
    // the second, so the stroke keeps its shape and (0,300) ends at (2,297).
    EXPECT_EQ(made[0]->p1(), Point(300, 100));
    EXPECT_EQ(made[0]->p2(), Point(102, 197));
    EXPECT_EQ(made[1]->p1(), Point(102, 197));
    EXPECT_EQ(made[1]->p2(), Point(102, 297));
    EXPECT_EQ(made[2]->p1(), Point(102, 297));
    EXPECT_EQ(made[2]->p2(), Point(2, 297));
    EXPECT_EQ(post->p2(), Point(300, 100));
    // The post is joined to the first line, and of equal length with the others.
    using K = ConstraintKind;
    EXPECT_EQ(kindsOf(post), (std::vector{K::connection, K::equalLength, K::equalLength}));
    // Every constraint's newer line has been beautified.
    for (const Constraint* c : constraints) EXPECT_EQ(c->applied, 1);
    expectAtRest();
}

TEST_F(SceneTest, AOneLineStrokeTouchingNothingIsComparedWithEveryLine) {
    Line* near = existing({0, 0}, {100, 0});
    Line* far = existing({500, 500}, {600, 500});
    const auto made = stroke({{{0, 50}, {100, 50}}});
    // Straightening comes before the parallel alignment. Mode 0 turns the line about its midpoint,
    // which is possible because no joint holds either end. The two equal lengths leave no line in
    // the trace.
    EXPECT_EQ(traced(),
              (Lines{"", "Angle: 0", "Horizontal!", "Parallel!", "stevilo novih objektov: 1",
                     "popravljamo na horizontalo!", "delam poravnavo na nacin 0"}));
    using K = ConstraintKind;
    // Both existing lines share the new line's direction and length, yet the parallel relation is
    // made with the near one alone, while equal length is made with both.
    EXPECT_EQ(kindsOf(made[0]),
              (std::vector{K::horizontal, K::parallel, K::equalLength, K::equalLength}));
    EXPECT_EQ(kindsOf(far), (std::vector{K::equalLength}));
    EXPECT_EQ(kindsOf(near), (std::vector{K::parallel, K::equalLength}));
    expectAtRest();
}

TEST_F(SceneTest, AStrokeTouchingAFigureIsNotComparedWithLinesOutsideIt) {
    Line* base = existing({0, 0}, {100, 0});
    Line* outside = existing({500, 500}, {500, 600});  // same length, same direction
    // The stroke starts on base's endpoint 2, so it is compared within base's figure, and outside
    // is passed over although its length and direction would fit.
    const auto first = stroke({{{100, 0}, {100, 100}}});
    EXPECT_TRUE(outside->constraints().empty());
    using K = ConstraintKind;
    EXPECT_EQ(kindsOf(first[0]), (std::vector{K::vertical, K::connection, K::equalLength}));

    // The second stroke touches the first one's end: compared with the whole
    // figure, which now holds the first stroke too, each line once.
    trace.clear();
    const auto second = stroke({{{100, 100}, {0, 100}}});
    EXPECT_TRUE(outside->constraints().empty());
    std::vector<std::pair<K, const Line*>> relations;
    for (const Constraint* c : second[0]->constraints())
        relations.emplace_back(c->kind(), c->lineA());
    // The line in each pair is the constraint's first one: the older partner, or the line itself
    // for the horizontal relation. Base shares no endpoint with the second stroke and is reached
    // through the first.
    EXPECT_EQ(relations, (std::vector<std::pair<K, const Line*>>{{K::horizontal, second[0]},
                                                                 {K::connection, first[0]},
                                                                 {K::equalLength, first[0]},
                                                                 {K::parallel, base},
                                                                 {K::equalLength, base}}));
    EXPECT_EQ(traced().front(), "ugotovili smo, da sta crti 3 in 7 staknjeni v T2 in T1");
    expectAtRest();
}

TEST_F(SceneTest, AfterTheDrawingIsClearedAStrokeMeetsOnlyNewLines) {
    existing({0, 0}, {100, 0});
    stroke({{{100, 0}, {100, 100}}});
    scene.clear();  // Clear screen
    Line* fresh = existing({0, 0}, {100, 0});
    const auto made = stroke({{{100, 0}, {100, 100}}});
    for (const Constraint* c : constraints) {
        EXPECT_TRUE(c->lineA() == fresh || c->lineA() == made[0]);
        // The second line is null for the vertical relation, which concerns one line.
        EXPECT_TRUE(c->lineB() == nullptr || c->lineB() == made[0]);
    }
    // Vertical, joint and equal length. A base line left over from before the clear would lie on
    // the same spot and bring relations of its own.
    EXPECT_EQ(constraints.size(), 3u);
    expectAtRest();
}

TEST_F(SceneTest, EndingAStrokeWithoutLinesDoesNothing) {
    existing({0, 0}, {100, 0});
    // A null line ends the stroke. With no line pending it must use up no serial id either, so the
    // counter stays at the 1 given to the existing line.
    scene.addLine(nullptr);
    EXPECT_TRUE(traced().empty());
    EXPECT_TRUE(constraints.empty());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(drawing.serialCounter(), 1);
}

TEST_F(SceneTest, TheStrokesLinesBelongToTheSceneUntilTheStrokeEnds) {
    // The scene takes ownership of the line here, but the drawing does not list it until the null
    // line arrives.
    scene.addLine(drawing.makeLine({0, 0}, {100, 0}));
    scene.addLine(drawing.makeLine({100, 0}, {100, 100}));
    EXPECT_EQ(scene.pendingLineCount(), 2u);
    EXPECT_EQ(scene.worklistSize(), 2u);
    EXPECT_TRUE(lines.empty());
    scene.addLine(nullptr);
    EXPECT_EQ(lines.size(), 2u);
    expectAtRest();
}

// A triangle with a far line related to one of its sides.
class ClosedFigure : public SceneTest {
  protected:
    // The order of creation fixes the serial ids noted beside each step, and the tests below
    // depend on them. A joint's code tells which ends meet: 3 is the first line's endpoint 2 on
    // the second line's endpoint 1, and 2 is the reverse, as with t1 and t3 at (0,0).
    ClosedFigure() {
        far = existing({300, 300}, {400, 300});  // 1
        t1 = existing({0, 0}, {100, 0});         // 2
        t2 = existing({100, 0}, {50, 87});       // 3
        t3 = existing({50, 87}, {0, 0});         // 4
        connect(t1, t2, 3);                      // 5
        connect(t2, t3, 3);                      // 6
        connect(t1, t3, 2);                      // 7
        relate<EqualLengthConstraint>(far, t1);  // 8
    }
    Line* far;
    Line* t1;
    Line* t2;
    Line* t3;
};

TEST_F(ClosedFigure, DraggingAJointRevisesBothMovedLinesAgainstTheRest) {
    // The point is an offset, not a target: endpoint 2 goes from (100,0) to (110,5), and the joint
    // takes t2's endpoint 1 along. The relations are not looked at until reviseAfterDrag.
    scene.dragEndpoint(t1, 2, {10, 5});
    EXPECT_EQ(t2->p1(), Point(110, 5));
    EXPECT_TRUE(traced().empty());
    scene.reviseAfterDrag();

    EXPECT_TRUE(matchesGoldenLines("scene/revision_of_closed_figure.trace", traced()));
    // A revised line gets a new serial id and so counts as newer than the lines it is compared
    // with. t1 takes 9 and its new constraints 10 to 12; t2 takes 13 and its new constraints 14 to
    // 17.
    EXPECT_EQ(t1->serialId(), 9);
    EXPECT_EQ(t2->serialId(), 13);
    EXPECT_EQ(t1->p1(), Point(0, 0));
    EXPECT_EQ(t1->p2(), Point(100, 0));
    EXPECT_EQ(t2->p1(), Point(100, 0));
    EXPECT_EQ(t2->p2(), Point(50, 87));
    EXPECT_EQ(t3->p1(), Point(50, 87));
    EXPECT_TRUE(far->constraints().empty());
    std::vector<std::int32_t> ids;
    for (const Constraint* c : constraints) ids.push_back(c->serialId());
    // Constraints 5 to 8 are gone, since each of them involved t1 or t2. Number 13 is absent
    // because it is t2's own id.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{10, 11, 12, 14, 15, 16, 17}));
    EXPECT_EQ(scene.lastMoved(), nullptr);
    for (const Line* l : lines) EXPECT_EQ(l->moved, 0);
    expectAtRest();

    // The two lengths it gave up on go at the next revision, wherever it is.
    trace.clear();
    // The offset tilts far by atan(1/100) = 0.5729 degrees, close enough to count as horizontal.
    // Straightening takes (300+301)/2 as 300 in whole numbers, which puts endpoint 2 back at
    // (400,300).
    scene.dragEndpoint(far, 2, {0, 1});
    scene.reviseAfterDrag();
    EXPECT_EQ(traced(),
              (Lines{"", "Angle: 0.572939", "Horizontal!", "popravljamo na horizontalo!"}));
    for (const Constraint* c : constraints) EXPECT_EQ(c->invalid, 0) << c->serialId();
    // Seven constraints, less the two given-up lengths, plus far's new horizontal relation.
    EXPECT_EQ(constraints.size(), 6u);
    EXPECT_EQ(far->p2(), Point(400, 300));
    expectAtRest();
}

TEST_F(ClosedFigure, GivenUpConstraintsClearedWithTheDrawingAreNotLookedFor) {
    scene.dragEndpoint(t1, 2, {10, 5});
    scene.reviseAfterDrag();
    // Makes sure that a length really was given up, so that the clear below has an invalid
    // constraint to remove.
    ASSERT_EQ(traced().back(), "ZLOM LENGTHA!!!!");
    scene.clear();

    Line* a = existing({0, 0}, {100, 0});
    Line* b = existing({100, 0}, {100, 100});
    connect(a, b, 3);
    Constraint* given = relate<EqualLengthConstraint>(a, b);
    // Marking goes through the drawing because it keeps a count of invalid constraints. With
    // applied set as well, the constraint looks just as beautify leaves one it has given up.
    drawing.markInvalid(given);
    given->applied = 1;
    // Line a now runs from (0,30) to (100,0) and is 104.4 pixels long against b's 100.
    scene.dragEndpoint(a, 1, {0, 30});
    trace.clear();
    scene.reviseAfterDrag();
    for (const Constraint* c : constraints) EXPECT_EQ(c->invalid, 0) << c->serialId();
    // Related again to b only: joined, and of nearly equal length.
    EXPECT_EQ(kindsOf(a), (std::vector{ConstraintKind::connection, ConstraintKind::equalLength}));
    EXPECT_EQ(constraints.size(), 2u);
    expectAtRest();
}

TEST_F(ClosedFigure, DraggingAWholeLineNeedsNoRevision) {
    // Joined endpoints follow a dragged line, so t1's endpoint 1 goes from (0,0) to (4,4), while
    // far, tied to t1 by length alone, stays put. No last moved line is recorded, so the revision
    // has nothing to do and the fixture's four constraints survive.
    scene.dragLine(t3, {4, 4});
    EXPECT_EQ(scene.lastMoved(), nullptr);
    scene.reviseAfterDrag();
    EXPECT_TRUE(traced().empty());
    EXPECT_EQ(constraints.size(), 4u);
    EXPECT_EQ(t1->p1(), Point(4, 4));
    EXPECT_EQ(far->p1(), Point(300, 300));
    expectAtRest();
}

}  // namespace
}  // namespace orlek::test
