// The refined mode's relations between a new line and the drawing: a right
// angle at a joint, a line continuing another across a gap, a line ending on
// another's middle. Each is found only in the refined mode and with its
// switch on, and the newer line moves to make it hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "stroke/RecognitionSwitches.h"
#include "tests/harness/SceneFixture.h"

namespace orlek {
namespace {

// How far, in pixels, a point lies from the line through a line's ends.
double offLine(const Line& line, Point p) {
    const double dx = line.p2().x - line.p1().x;
    const double dy = line.p2().y - line.p1().y;
    return std::fabs(dx * (p.y - line.p1().y) - dy * (p.x - line.p1().x)) / std::hypot(dx, dy);
}

// The cosine of the angle between two lines: 0 at a right angle.
double cosineBetween(const Line& a, const Line& b) {
    const double ax = a.p2().x - a.p1().x;
    const double ay = a.p2().y - a.p1().y;
    const double bx = b.p2().x - b.p1().x;
    const double by = b.p2().y - b.p1().y;
    return (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
}

class RefinedRelationsTest : public test::SceneTest {
  protected:
    RefinedRelationsTest() {
        switches.refined = true;
        scene.setSwitches(switches);
    }

    // An older line drawn as a stroke of its own, then the new one.
    std::pair<Line*, Line*> drawPair(std::pair<Point, Point> older, std::pair<Point, Point> newer) {
        Line* a = stroke({older}).front();
        Line* b = stroke({newer}).front();
        return {a, b};
    }

    RecognitionSwitches switches;
};

// A tilted line, and a second joined to its end at 92 degrees.
const std::pair<Point, Point> tilted{{100, 100}, {300, 200}};
const std::pair<Point, Point> nearlyAtRightAngle{{302, 202}, {210, 365}};

TEST_F(RefinedRelationsTest, AJoinedLineAtNearlyARightAngleIsTurnedToOne) {
    const auto [a, b] = drawPair(tilted, nearlyAtRightAngle);
    EXPECT_TRUE(hasKind(b, ConstraintKind::connection));
    EXPECT_TRUE(hasKind(b, ConstraintKind::perpendicular));
    EXPECT_EQ(b->p1(), (Point{300, 200}));  // joined first, then turned about the joint
    EXPECT_LT(std::fabs(cosineBetween(*a, *b)), std::sin(0.5 * 3.14159265358979 / 180.0));
    EXPECT_NEAR(b->length(), std::hypot(92.0, 163.0), 1.5);
    EXPECT_EQ(a->p1(), tilted.first);
    EXPECT_EQ(a->p2(), tilted.second);
    expectAtRest();
}

// A line on the extension of a shorter one, 46 pixels past its end.
const std::pair<Point, Point> shortTilted{{100, 100}, {200, 150}};
const std::pair<Point, Point> continuing{{240, 173}, {440, 260}};

TEST_F(RefinedRelationsTest, ALineContinuingAnotherAcrossAGapIsPutOnItsLine) {
    const auto [a, b] = drawPair(shortTilted, continuing);
    EXPECT_TRUE(hasKind(b, ConstraintKind::collinear));
    EXPECT_FALSE(hasKind(b, ConstraintKind::connection));
    EXPECT_LE(offLine(*a, b->p1()), 1.0);
    EXPECT_LE(offLine(*a, b->p2()), 1.0);
    // The gap stays a gap.
    EXPECT_GT(std::hypot(b->p1().x - 200, b->p1().y - 150), 40.0);
    expectAtRest();
}

// A stem whose top ends 4 pixels below the middle of a bar.
const std::pair<Point, Point> bar{{100, 100}, {300, 100}};
const std::pair<Point, Point> stem{{200, 104}, {210, 250}};

TEST_F(RefinedRelationsTest, ALineEndingNearAnothersMiddleEndsOnIt) {
    const auto [a, b] = drawPair(bar, stem);
    EXPECT_TRUE(hasKind(b, ConstraintKind::pointOnLine));
    EXPECT_TRUE(hasKind(b, ConstraintKind::vertical));
    EXPECT_EQ(b->p1().y, 100);  // on the bar
    EXPECT_EQ(b->p1().x, b->p2().x);
    EXPECT_GT(b->p1().x, 100 + 10);
    EXPECT_LT(b->p1().x, 300 - 10);
    expectAtRest();
}

// An L drawn in one go at 84 degrees gets its right angle, as two strokes
// would; it keeps its two lines.
TEST_F(RefinedRelationsTest, AnLDrawnInOneStrokeGetsItsRightAngle) {
    const std::vector<Line*> made = stroke({{{100, 100}, {110, 300}}, {{110, 300}, {320, 278}}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(hasKind(made[1], ConstraintKind::perpendicular));
    EXPECT_EQ(made[1]->p1(), made[0]->p2());
    EXPECT_LT(std::fabs(cosineBetween(*made[0], *made[1])),
              std::sin(0.5 * 3.14159265358979 / 180.0));
    expectAtRest();
}

struct SwitchCase {
    std::string name;
    bool RecognitionSwitches::*field;
    ConstraintKind kind;
    std::pair<Point, Point> older;
    std::pair<Point, Point> newer;
};

class RefinedSwitches : public RefinedRelationsTest,
                        public ::testing::WithParamInterface<SwitchCase> {};

// Off by its switch, or outside the refined mode, the relation is not
// found; the others still are.
TEST_P(RefinedSwitches, TheSwitchAndTheSpecifiedModeTurnTheRelationOff) {
    const SwitchCase& c = GetParam();
    switches.*c.field = false;
    const auto [a1, b1] = drawPair(c.older, c.newer);
    EXPECT_FALSE(hasKind(b1, c.kind));

    switches.*c.field = true;
    switches.refined = false;
    const auto [a2, b2] = drawPair({c.older.first + Point{0, 300}, c.older.second + Point{0, 300}},
                                   {c.newer.first + Point{0, 300}, c.newer.second + Point{0, 300}});
    EXPECT_FALSE(hasKind(b2, c.kind));
    for (const Constraint* constraint : constraints) {
        EXPECT_LE(static_cast<int>(constraint->kind()), static_cast<int>(ConstraintKind::vertical));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefinedSwitches,
    ::testing::Values(SwitchCase{"perpendicular", &RecognitionSwitches::perpendicular,
                                 ConstraintKind::perpendicular, tilted, nearlyAtRightAngle},
                      SwitchCase{"collinear", &RecognitionSwitches::collinear,
                                 ConstraintKind::collinear, shortTilted, continuing},
                      SwitchCase{"pointOnLine", &RecognitionSwitches::pointOnLine,
                                 ConstraintKind::pointOnLine, bar, stem}),
    [](const ::testing::TestParamInfo<SwitchCase>& param) { return param.param.name; });

// Dragging the older line carries what is joined to it: the right angle
// and the T hold.
TEST_F(RefinedRelationsTest, DraggingTheOlderLineKeepsTheRightAngleAndTheT) {
    const auto [a, b] = drawPair(tilted, nearlyAtRightAngle);
    scene.dragLine(a, {13, -7});
    scene.clearVisitedMarks();
    EXPECT_EQ(b->p1(), a->p2());
    EXPECT_LT(std::fabs(cosineBetween(*a, *b)), std::sin(0.5 * 3.14159265358979 / 180.0));

    const auto [bar1, stem1] = drawPair({{100, 400}, {300, 400}}, {{200, 404}, {210, 550}});
    scene.dragLine(bar1, {-20, 30});
    scene.clearVisitedMarks();
    EXPECT_EQ(stem1->p1().y, bar1->p1().y);
    EXPECT_GT(stem1->p1().x, bar1->p1().x);
    EXPECT_LT(stem1->p1().x, bar1->p2().x);
    expectAtRest();
}

}  // namespace
}  // namespace orlek
