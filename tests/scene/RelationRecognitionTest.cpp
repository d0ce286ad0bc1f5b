// Recognition: which relations are found, with which lines in which role,
// and the trace lines written on the way.
#include "tests/harness/SceneFixture.h"

namespace orlek::test {
namespace {

// Hands small sets of lines to the recognition code and checks which relations come out, in what
// order and with what trace. The earlier tests mostly call one check directly, with inputs just on
// either side of its limit; the later ones go through recognizeRelations, which takes older and
// fresh lines and registers constraints in the drawing. There, one fresh line is compared with the
// older ones, several with each other. Fresh lines belong to the test, so their constraints are
// taken out before they are destroyed.
struct ConnectionCase {
    const char* what;
    Point a1, a2, b1, b2;
    std::int32_t type;  // 0: none
    Lines trace;
};

// The types number the endpoint pairs in the order 1-1, 1-2, 2-1, 2-2. In the first case (106, 8)
// lies sqrt(36 + 64) = 10 from (100, 0), which is too far; one pixel less down gives about 9.2 and
// type 3. In the doubled stroke 1-1 and 2-2 both qualify, and type 1 is returned.
TEST_F(SceneTest, FindConnectionTakesTheFirstEndpointPairCloserThanTen) {
    const ConnectionCase cases[] = {
        {"exactly 10 apart (6 across, 8 down)", {0, 0}, {100, 0}, {106, 8}, {200, 8}, 0, {}},
        {"about 9.2 apart (6 across, 7 down)",
         {0, 0},
         {100, 0},
         {106, 7},
         {200, 7},
         3,
         {"ugotovili smo, da sta crti 1 in 2 staknjeni v T2 in T1"}},
        {"start meets end",
         {0, 0},
         {100, 0},
         {-50, 50},
         {2, 3},
         2,
         {"ugotovili smo, da sta crti 1 in 2 staknjeni v T1 in T2"}},
        {"end meets end",
         {0, 0},
         {100, 0},
         {100, 90},
         {99, 1},
         4,
         {"ugotovili smo, da sta crti 1 in 2 staknjeni v T2 in T2"}},
        {"a doubled stroke: both pairs close, the first wins",
         {0, 0},
         {100, 0},
         {2, 1},
         {101, 2},
         1,
         {"ugotovili smo, da sta crti 1 in 2 staknjeni v T1 in T1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing numbering;
        trace.clear();
        const auto a = numbering.makeLine(c.a1, c.a2);
        const auto b = numbering.makeLine(c.b1, c.b2);
        EXPECT_EQ(findConnection(*a, *b, jointTolerance), c.type);
        EXPECT_EQ(traced(), c.trace);
    }
}

struct StraightCase {
    Point p1, p2;
    Lines trace;
    std::vector<ConstraintKind> kinds;
};

// The angle keeps its sign, so the horizontal limit is tried on both sides of zero: atan(17/100) =
// 9.65 passes and atan(18/100) = 10.2 does not. A slanted line still writes its angle but gets no
// constraint.
TEST_F(SceneTest, OneFreshLineIsMarkedHorizontalOrVerticalByStrictAngleRules) {
    using K = ConstraintKind;
    const StraightCase cases[] = {
        {{0, 0}, {100, 0}, {"", "Angle: 0", "Horizontal!"}, {K::horizontal}},
        {{0, 0}, {100, 17}, {"", "Angle: 9.64805", "Horizontal!"}, {K::horizontal}},
        {{0, 0}, {100, -17}, {"", "Angle: -9.64805", "Horizontal!"}, {K::horizontal}},
        {{0, 0}, {100, 18}, {"", "Angle: 10.204"}, {}},
        {{0, 0}, {18, 100}, {"", "Angle: 79.7961"}, {}},
        {{0, 0}, {17, 100}, {"", "Angle: 80.352", "Vertical!"}, {K::vertical}},
        {{5, 100}, {5, 0}, {"", "Angle: 90", "Vertical!"}, {K::vertical}},
        {{0, 0}, {10, 10}, {"", "Angle: 45"}, {}},
        // So steep that the angle folds to -180: neither.
        {{0, 0}, {1, 1000000}, {"", "Angle: -180"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p2.x << "," << c.p2.y);
        trace.clear();
        Line line(c.p1, c.p2);
        // With no older lines, only the line's own direction can yield a constraint. The line is a
        // local, so the loop below takes its constraints out of the drawing before it is
        // destroyed.
        scene.recognizeRelations(std::vector<Line*>{}, {&line});
        EXPECT_EQ(traced(), c.trace);
        EXPECT_EQ(kindsOf(&line), c.kinds);
        while (!line.constraints().empty()) scene.unregisterConstraint(line.constraints().front());
    }
}

// The line measures exactly 90, so a limit of 90 refuses it and 90.001 lets it in.
TEST_F(SceneTest, AngleLimitsAreStrict) {
    Line vertical({0, 0}, {0, 50});
    EXPECT_FALSE(isNearlyHorizontal(vertical, 90.0));
    EXPECT_TRUE(isNearlyHorizontal(vertical, 90.001));
    EXPECT_EQ(traced(), (Lines{"Angle: 90", "Angle: 90"}));
}

struct ParallelCase {
    const char* what;
    Point a1, a2, b1, b2;
    bool parallel;
    int idsTaken;  // the two connectors take ids only when they are formed
};

// The ids taken show how far the check got: a pair refused for direction or length takes none,
// while connectors of 30 and 60 are refused only after both were made. For the line drawn the
// other way round, joining start to start would give connectors of about 139 and 86; joining start
// to end gives two of about 58.
TEST_F(SceneTest, LooksParallelNeedsDirectionLengthAndAParallelogram) {
    const ParallelCase cases[] = {
        {"a parallelogram", {0, 0}, {100, 0}, {30, 50}, {130, 50}, true, 2},
        {"drawn the other way round", {0, 0}, {100, 0}, {130, 50}, {30, 50}, true, 2},
        {"29.7 degrees apart", {0, 0}, {100, 0}, {8, -24}, {92, 24}, true, 2},
        {"30.6 degrees apart", {0, 0}, {100, 0}, {6, -26}, {94, 26}, false, 0},
        {"85 and -85 degrees fold to 10", {0, 0}, {5, 57}, {30, 57}, {35, 0}, true, 2},
        {"lengths 100 and 120", {0, 0}, {100, 0}, {0, 50}, {120, 50}, false, 0},
        {"lengths 100 and 119", {0, 0}, {100, 0}, {0, 50}, {119, 50}, true, 2},
        {"connectors 30 and 60", {0, 0}, {100, 0}, {0, 30}, {100, 60}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Line a(c.a1, c.a2);
        const Line b(c.b1, c.b2);
        // Read after both lines exist, so the difference counts the connectors alone.
        const std::int32_t before = drawing.serialCounter();
        EXPECT_EQ(looksParallel(a, b, parallelTolerance, drawing), c.parallel);
        EXPECT_EQ(drawing.serialCounter() - before, c.idsTaken);
    }
    EXPECT_TRUE(traced().empty());
}

struct LengthCase {
    double otherLength;
    bool equal;
};

// Both limits are strict: against a length of 100, a difference of 19 passes and 20 fails, and
// within a stroke 29 passes and 30 fails. The other line stands upright 400 pixels away, so no
// joint or parallel interferes.
TEST_F(SceneTest, EqualLengthLimitIsTwentyAgainstExistingLinesAndThirtyWithinAStroke) {
    const LengthCase againstExisting[] = {{119, true}, {120, false}, {81, true}, {80, false}};
    for (const auto& c : againstExisting) {
        SCOPED_TRACE(c.otherLength);
        Line older({0, 0}, {100, 0});
        Line fresh({500, 0}, {500, static_cast<int>(c.otherLength)});
        scene.recognizeRelations(std::vector<Line*>{&older}, {&fresh});
        EXPECT_EQ(hasKind(&fresh, ConstraintKind::equalLength), c.equal);
        scene.removeLine(&fresh);
    }
    const LengthCase withinStroke[] = {{129, true}, {130, false}};
    for (const auto& c : withinStroke) {
        SCOPED_TRACE(c.otherLength);
        Line first({0, 0}, {100, 0});
        Line second({500, 0}, {500, static_cast<int>(c.otherLength)});
        scene.recognizeRelations(std::vector<Line*>{}, {&first, &second});
        EXPECT_EQ(hasKind(&second, ConstraintKind::equalLength), c.equal);
        scene.removeLine(&first);
        scene.removeLine(&second);
    }
}

TEST_F(SceneTest, ANearlyVerticalFreshLineGetsNoParallelButTheTestStillTakesIds) {
    Line* older = existing({0, 0}, {0, 100});                 // 1
    const auto fresh = drawing.makeLine({50, 0}, {50, 100});  // 2
    scene.recognizeRelations(lines, {fresh.get()});
    // Vertical 3, the parallel test's connectors 4 and 5, equal length 6.
    EXPECT_EQ(traced(), (Lines{"", "Angle: 90", "Vertical!"}));
    ASSERT_EQ(drawingKinds(), (std::vector{ConstraintKind::vertical, ConstraintKind::equalLength}));
    // If the parallel test were skipped for a vertical line, this would be 4.
    EXPECT_EQ(constraints.back()->serialId(), 6);
    EXPECT_EQ(constraints.back()->lineA(), older);
    EXPECT_EQ(constraints.back()->lineB(), fresh.get());
    scene.removeLine(fresh.get());
}

TEST_F(SceneTest, OneFreshLineMeetingOneLineAndParallelToAnotherTracesInListOrder) {
    Line* joined = existing({100, 50}, {100, 150});           // 1
    Line* parallel = existing({0, 0}, {100, 0});              // 2
    const auto fresh = drawing.makeLine({103, 48}, {3, 49});  // 3
    scene.recognizeRelations(lines, {fresh.get()});
    EXPECT_EQ(traced(),
              (Lines{"", "Angle: -0.572939", "Horizontal!",
                     "ugotovili smo, da sta crti 1 in 3 staknjeni v T1 in T1", "Parallel!"}));
    using K = ConstraintKind;
    EXPECT_EQ(kindsOf(fresh.get()), (std::vector{K::horizontal, K::connection, K::equalLength,
                                                 K::parallel, K::equalLength}));
    EXPECT_EQ(constraints.back()->lineA(), parallel);
    EXPECT_EQ(constraints.front()->lineA(), fresh.get());
    EXPECT_EQ((*std::next(constraints.begin()))->lineA(), joined);
    scene.removeLine(fresh.get());
}

TEST_F(SceneTest, LinesOfOneStrokeAreComparedAmongThemselvesOnly) {
    existing({0, 0}, {100, 0});  // touches the stroke, but is not consulted
    Line upper({0, 0}, {100, 0});
    Line lower({0, 50}, {100, 50});
    // The first line is finished, its direction and its pairs with later lines, before the second
    // one's direction is looked at, so a horizontal stands last. Unlike for a single line, only
    // the angles are traced.
    scene.recognizeRelations(lines, {&upper, &lower});
    EXPECT_EQ(traced(), (Lines{"Angle: 0", "Angle: 0"}));
    using K = ConstraintKind;
    EXPECT_EQ(drawingKinds(),
              (std::vector{K::horizontal, K::parallel, K::equalLength, K::horizontal}));
    for (const Constraint* c : constraints)
        EXPECT_EQ(c->lineA(), c == constraints.back() ? &lower : &upper);
    scene.removeLine(&upper);
    scene.removeLine(&lower);
}

TEST_F(SceneTest, NoFreshLinesWriteAndCreateNothing) {
    existing({0, 0}, {100, 0});
    scene.recognizeRelations(lines, {});
    EXPECT_TRUE(traced().empty());
    EXPECT_TRUE(constraints.empty());
}

}  // namespace
}  // namespace orlek::test
