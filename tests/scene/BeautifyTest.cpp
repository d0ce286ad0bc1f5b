// Beautification: straightening, snapping at joints, and which endpoint the
// length and direction adjustments may move.
#include "tests/harness/SceneFixture.h"

namespace orlek::test {
namespace {

TEST_F(SceneTest, AJointOfTypeThreeWritesSixLinesAndTranslatesTheNewerLine) {
    // The next line made gets serial id 5, so the trace shows that a joint names its older line by
    // serial id and not by its place in the drawing.
    drawing.setSerialCounter(4);
    Line* older = existing({0, 100}, {100, 100});  // 5
    Line* newer = existing({104, 98}, {104, 200});
    // Code 3 puts the newer line's endpoint 1 on the older line's endpoint 2. The shift (100-104,
    // 100-98) = (-4,2) is applied to both ends, so length and direction are kept and (104,200)
    // becomes (100,202).
    Constraint* joint = connect(older, newer, 3);
    scene.beautify(newer);
    EXPECT_EQ(traced(), (Lines{"popravljamo stikanje, ct :3", "stik s crto: 5",
                               "smo v connect lines, premikali bomo tocki: ", "T: 100,100",
                               "T: 104,98", "ct je: 3, za koliko prestavi: T: -4,2"}));
    EXPECT_EQ(newer->p1(), Point(100, 100));
    EXPECT_EQ(newer->p2(), Point(100, 202));
    EXPECT_EQ(older->p2(), Point(100, 100));
    EXPECT_EQ(joint->applied, 1);
}

TEST_F(SceneTest, ALineJoinedAtBothEndsEndsExactlyOnBothOlderEndpoints) {
    Line* left = existing({0, 0}, {100, 0});       // 1
    Line* right = existing({0, 100}, {100, 100});  // 2
    Line* newer = existing({103, 2}, {98, 97});    // 3
    connect(left, newer, 3);
    // Code 4 joins the two endpoints 2. The first joint's shift of (-3,-2) has by then taken that
    // end from (98,97) to (95,95), so the second joint has (5,5) to make up.
    connect(right, newer, 4);
    scene.beautify(newer);
    // The first joint moves the whole line; the second finds the first
    // endpoint fixed and moves only its own.
    EXPECT_EQ(traced(),
              (Lines{"popravljamo stikanje, ct :3", "stik s crto: 1",
                     "smo v connect lines, premikali bomo tocki: ", "T: 100,0", "T: 103,2",
                     "ct je: 3, za koliko prestavi: T: -3,-2", "popravljamo stikanje, ct :4",
                     "stik s crto: 2", "smo v connect lines, premikali bomo tocki: ", "T: 100,100",
                     "T: 95,95", "ct je: 4, za koliko prestavi: T: 5,5"}));
    EXPECT_EQ(newer->p1(), Point(100, 0));
    EXPECT_EQ(newer->p2(), Point(100, 100));
}

TEST_F(SceneTest, AJointWithANewerLineIsLeftForThatLine) {
    Line* older = existing({0, 0}, {100, 0});
    Line* newer = existing({103, 3}, {103, 100});
    Constraint* joint = connect(older, newer, 3);
    // Here the given line is the older side of the joint. Moving it would disturb a line already
    // settled, so the joint stays unapplied until its newer line is beautified.
    scene.beautify(older);
    EXPECT_TRUE(traced().empty());
    EXPECT_EQ(joint->applied, 0);
    EXPECT_EQ(newer->p1(), Point(103, 3));
    EXPECT_EQ(older->p2(), Point(100, 0));
}

TEST_F(SceneTest, ANearlyHorizontalLineIsStraightenedFirstAndStaysHorizontalOnItsJoint) {
    Line* post = existing({0, 0}, {0, 100});
    Line* newer = existing({3, 102}, {100, 110});
    relate<HorizontalConstraint>(newer);
    connect(post, newer, 3);
    scene.beautify(newer);
    EXPECT_EQ(traced(), (Lines{"popravljamo na horizontalo!", "popravljamo stikanje, ct :3",
                               "stik s crto: 1", "smo v connect lines, premikali bomo tocki: ",
                               "T: 0,100", "T: 2,106", "ct je: 3, za koliko prestavi: T: -2,-6"}));
    // The straightening uses the whole-number midpoint (103/2, 212/2) = (51,106) and half the
    // length, 48.66. That gives x values 2.34 and 99.66, cut to 2 and 99, and the joint then
    // shifts both ends by (-2,-6). In the opposite order the straightening would pull endpoint 1
    // off the post again.
    EXPECT_EQ(newer->p1(), Point(0, 100));
    EXPECT_EQ(newer->p2(), Point(97, 100));
    for (const Constraint* c : constraints) EXPECT_EQ(c->applied, 1);

    trace.clear();
    // The applied marks keep a second pass from repeating the work. Straightening again would not
    // be harmless: for x from 0 to 97 the midpoint is 48 and the half length 48.5, so 96.5 would
    // be cut to 96 and the line would lose a pixel.
    scene.beautify(newer);
    EXPECT_TRUE(traced().empty());
    EXPECT_EQ(newer->p1(), Point(0, 100));
    EXPECT_EQ(newer->p2(), Point(97, 100));
}

// One straightening: the flag picks makeHorizontal or, when false, makeVertical, and new1 and new2
// are the expected endpoints.
struct StraightenCase {
    Point p1, p2;
    bool horizontal;
    Point new1, new2;
};

// The line is turned about its midpoint. From (10,10) to (20,30) the midpoint is (15,20) and half
// the length 11.18, so the ends fall at 3.82 and 26.18 and are cut to 3 and 26. The midpoint is
// itself cut to whole numbers: from (50,50) to (50,51) it is y 50, hence 49 and 50 and not 50 and
// 51.
TEST_F(SceneTest, StraighteningKeepsTheMidpointAndTheEndpointOrderAndTruncates) {
    const StraightenCase cases[] = {
        {{10, 10}, {20, 30}, true, {3, 20}, {26, 20}},
        {{20, 30}, {10, 10}, true, {26, 20}, {3, 20}},
        // Equal x: endpoint 1 goes to the right end.
        {{5, 0}, {5, 100}, true, {55, 50}, {-45, 50}},
        // Truncation toward zero, not down: -20.59 gives -20.
        {{-20, 0}, {-10, 5}, true, {-20, 2}, {-9, 2}},
        // Drawn upward: endpoint 1 stays the lower end.
        {{0, 100}, {10, 0}, false, {5, 100}, {5, 0}},
        {{0, 0}, {10, 100}, false, {5, 0}, {5, 100}},
        // A one-pixel line astride an axis collapses to a point; elsewhere not.
        {{0, 0}, {0, 1}, false, {0, 0}, {0, 0}},
        {{50, 50}, {50, 51}, false, {50, 49}, {50, 50}},
        // Far out, the ends are clamped to the 32-bit range.
        {{0, INT32_MIN}, {0, INT32_MAX}, true, {INT32_MAX, 0}, {-2147483647, 0}},
        {{INT32_MIN, 0}, {INT32_MAX, 0}, true, {-2147483647, 0}, {INT32_MAX, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y);
        Line line(c.p1, c.p2);
        if (c.horizontal) {
            makeHorizontal(line);
        } else {
            makeVertical(line);
        }
        EXPECT_EQ(line.p1(), c.new1);
        EXPECT_EQ(line.p2(), c.new2);
    }
}

// A joint counts for an endpoint when it holds that endpoint and the line is its newer side.
// Without such a joint the end is free; otherwise the first one registered decides, pending before
// it is applied and fixed afterwards.
TEST_F(SceneTest, JointStateTakesTheFirstRegisteredJointWithAnOlderLine) {
    Line* older1 = existing({0, 0}, {0, 100});
    Line* older2 = existing({0, 0}, {-100, 0});
    Line* line = existing({0, 0}, {100, 0});
    Line* newer = existing({100, 0}, {100, 100});
    EXPECT_EQ(jointState(*line, 1), JointState::free);

    connect(line, newer, 3);  // endpoint 2, but with a newer line
    EXPECT_EQ(jointState(*line, 2), JointState::free);

    Constraint* first = connect(older1, line, 1);
    Constraint* second = connect(older2, line, 1);
    EXPECT_EQ(jointState(*line, 1), JointState::pending);
    // Applying the later joint does not change the answer, since the first registered one is still
    // waiting.
    second->applied = 1;
    EXPECT_EQ(jointState(*line, 1), JointState::pending);
    first->applied = 1;
    EXPECT_EQ(jointState(*line, 1), JointState::fixed);
    EXPECT_EQ(jointState(*line, 2), JointState::free);
}

// The flags tell which ends of a 90 pixel line are joined to an older post; new1 and new2 are its
// ends after it has grown to 100.
struct ModeCase {
    const char* what;
    bool joined1, joined2;
    Point new1, new2;
};

// The posts already touch the line, so the joints shift nothing and serve only to hold an end.
// Free ends move by 5 each, while a held end leaves the whole 10 to the other one.
TEST_F(SceneTest, EqualLengthMovesOnlyEndpointsThatNoOlderJointHolds) {
    const ModeCase cases[] = {
        {"both free: about the midpoint", false, false, {-5, 50}, {95, 50}},
        {"endpoint 1 held", true, false, {0, 50}, {100, 50}},
        {"endpoint 2 held", false, true, {-10, 50}, {90, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Line* model = existing({0, 0}, {100, 0});
        Line* post1 = existing({0, 50}, {0, 150});
        Line* post2 = existing({90, 50}, {90, 150});
        // Made last, so it is the newer side of the joints and of the length relation, and the one
        // that gets moved.
        Line* line = existing({0, 50}, {90, 50});
        if (c.joined1) connect(post1, line, 1);
        if (c.joined2) connect(post2, line, 2);
        Constraint* equal = relate<EqualLengthConstraint>(model, line);
        scene.beautify(line);
        EXPECT_EQ(line->p1(), c.new1);
        EXPECT_EQ(line->p2(), c.new2);
        EXPECT_EQ(equal->applied, 1);
        EXPECT_EQ(equal->invalid, 0);
        // The loop runs on one fixture, so the lines are removed before the next case puts its own
        // in the same places.
        for (Line* l : {model, post1, post2, line}) scene.removeLine(l);
    }
}

// The joints pin the ends 90 pixels apart, so the model's length of 100 cannot be met. The joints
// win, and the other two relations are marked invalid instead of pulling the line off a post.
TEST_F(SceneTest, ALineHeldAtBothEndsGivesUpLengthAndDirection) {
    Line* left = existing({0, 0}, {0, 100});
    Line* right = existing({90, 0}, {90, 100});
    Line* model = existing({0, 200}, {100, 200});
    Line* line = existing({0, 0}, {90, 0});
    connect(left, line, 1);
    connect(right, line, 2);
    Constraint* equal = relate<EqualLengthConstraint>(model, line);
    Constraint* parallel = relate<ParallelConstraint>(model, line);
    scene.beautify(line);
    const Lines& all = traced();
    // Six trace lines for each of the two joints, and one for the length given up. Giving up the
    // direction prints nothing.
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all.back(), "ZLOM LENGTHA!!!!");
    EXPECT_EQ(line->p1(), Point(0, 0));
    EXPECT_EQ(line->p2(), Point(90, 0));
    for (const Constraint* c : {equal, parallel}) {
        EXPECT_EQ(c->invalid, 1);
        EXPECT_EQ(c->applied, 1);
    }
    // A given-up relation stays registered until this call removes it, which leaves the two
    // joints.
    scene.purgeInvalid();
    EXPECT_EQ(constraints.size(), 2u);
}

// For (70,0) to (70,1) the midpoint y is 1/2 = 0 and the ends fall at 0.5 to either side, both cut
// to 0. The line is now a point without direction, so the equal length relation finds nothing to
// stretch and leaves it where it is.
TEST_F(SceneTest, AOnePixelLineMadeVerticalKeepsItsPointInsteadOfDividingByZero) {
    Line* model = existing({100, 0}, {100, 10});
    Line* line = existing({70, 0}, {70, 1});
    relate<VerticalConstraint>(line);
    relate<EqualLengthConstraint>(model, line);
    scene.beautify(line);
    EXPECT_EQ(traced(), (Lines{"popravljamo na vertikalo!"}));
    EXPECT_EQ(line->p1(), Point(70, 0));
    EXPECT_EQ(line->p2(), Point(70, 0));
}

}  // namespace
}  // namespace orlek::test
