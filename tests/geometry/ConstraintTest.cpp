/*
 * Checks constraints at two levels: the concrete classes built directly on stack lines, and the
 * table of kinds that makes them by number and turns them into records. Constraints hold plain
 * pointers to lines, and lines list the constraints attached to them, so the tests declare lines
 * first and they outlive what refers to them. Markers keep their own stored points, which can lag
 * behind the lines; several tests depend on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/ConnectionConstraint.h"
#include "geometry/ConstraintKinds.h"
#include "geometry/Drawing.h"
#include "geometry/EqualLengthConstraint.h"
#include "geometry/HorizontalConstraint.h"
#include "geometry/Line.h"
#include "geometry/ParallelConstraint.h"
#include "geometry/VerticalConstraint.h"
#include "graphics/RecordingPainter.h"

namespace orlek {
namespace {

// Copies the pointers in list order, so a result stays valid as a snapshot after the line's own
// list changes.
std::vector<Constraint*> listed(const Line& line) {
    return {line.constraints().begin(), line.constraints().end()};
}

// The type packs one end of each line: endA is (type - 1) / 2 + 1 and endB is (type - 1) % 2 + 1.
// Type 3 gives 2 / 2 + 1 = 2 and 2 % 2 + 1 = 1. The two lines do not touch, so the expected joints
// show that the point is taken from line A alone.
TEST(ConnectionConstraint, DecodesTheFourConnectionTypes) {
    Line a({0, 0}, {10, 0});
    Line b({20, 20}, {30, 30});
    const struct {
        int type, endA, endB;
        Point joint;
    } cases[] = {{1, 1, 1, {0, 0}}, {2, 1, 2, {0, 0}}, {3, 2, 1, {10, 0}}, {4, 2, 2, {10, 0}}};
    for (const auto& c : cases) {
        ConnectionConstraint joint(&a, &b, c.type);
        EXPECT_EQ(joint.kind(), ConstraintKind::connection);
        EXPECT_EQ(joint.connectionType(), c.type);
        EXPECT_EQ(joint.endA(), c.endA);
        EXPECT_EQ(joint.endB(), c.endB);
        EXPECT_EQ(joint.joint(), c.joint);
        EXPECT_EQ(joint.endpointOf(&a), c.endA);
        EXPECT_EQ(joint.endpointOf(&b), c.endB);
        EXPECT_EQ(joint.endpointOfObject(&b), c.endB);
    }
}

TEST(ConnectionConstraint, HitsOnASquareRingAroundTheJoint) {
    Line a({100, 100}, {200, 100});
    Line b({100, 100}, {100, 0});
    ConnectionConstraint joint(&a, &b, 1);
    // The expected distances are how far the larger of |dx| and |dy| is from 5, and a point is
    // near up to a distance of 2. For {107, 107} that is 7 - 5 = 2, a hit; for {102, 102} it is 5
    // - 2 = 3, a miss. The centre itself is 5 away and so does not count as near.
    const struct {
        Point q;
        std::uint32_t distance;
        bool near;
    } cases[] = {{{100, 100}, 5, false}, {{103, 100}, 2, true},  {{107, 107}, 2, true},
                 {{108, 100}, 3, false}, {{102, 102}, 3, false}, {{95, 96}, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q.x << "," << c.q.y);
        EXPECT_EQ(joint.distanceTo(c.q), c.distance);
        EXPECT_EQ(joint.isNear(c.q), c.near);
    }
}

TEST(ConnectionConstraint, MarkerFollowsLineAOnDrawOnly) {
    Line a({100, 100}, {200, 100});
    Line b({200, 100}, {200, 200});
    ConnectionConstraint joint(&a, &b, 3);
    RecordingPainter painter;
    // The arc's box is 16 wide and centred on the joint, so its corner is 200 - 8 = 192 and 100 -
    // 8 = 92.
    joint.draw(painter);
    EXPECT_EQ(painter.calls(),
              (std::vector<std::string>{"fg 255,0,0", "width 1", "arc 192,92 16x16 0 23040"}));

    b.moveEndpoint(1, {50, 50});  // lineB's end alone does not move the marker
    // moveEndpoint takes an offset, not a position: end 2 goes from {200, 100} to {210, 100}.
    a.moveEndpoint(2, {10, 0});
    EXPECT_EQ(joint.joint(), Point(200, 100));  // not refreshed until drawn
    joint.setSelected(true);
    painter.clear();
    joint.draw(painter);
    EXPECT_EQ(joint.joint(), Point(210, 100));
    EXPECT_EQ(painter.calls(),
              (std::vector<std::string>{"fg 255,0,0", "width 2", "arc 202,92 16x16 0 23040"}));
}

TEST(ParallelConstraint, HitsAlongTheSegmentBetweenRecordedMidpoints) {
    Line a({0, 0}, {100, 0});
    Line b({0, 50}, {100, 50});
    // The midpoints are recorded by the constructor, which makes the hit segment run from {50, 0}
    // to {50, 50}. The query {52, 20} is 2 to the side and still near, {53, 20} is 3 away and not.
    ParallelConstraint parallel(&a, &b);
    EXPECT_EQ(parallel.midA(), Point(50, 0));
    EXPECT_EQ(parallel.midB(), Point(50, 50));
    EXPECT_EQ(parallel.distanceTo({52, 20}), 2u);
    EXPECT_TRUE(parallel.isNear({52, 20}));
    EXPECT_EQ(parallel.distanceTo({53, 20}), 3u);
    EXPECT_FALSE(parallel.isNear({53, 20}));
    EXPECT_EQ(parallel.distanceTo({50, 50}), 1u);  // the walk stops before midB
    a.translate({500, 500});                       // midpoints are never updated
    EXPECT_EQ(parallel.midA(), Point(50, 0));
    RecordingPainter painter;
    parallel.draw(painter);
    EXPECT_TRUE(painter.calls().empty());
}

// A distance of 0 does not mean a hit for these kinds, so a caller has to ask isNear and cannot
// compare distanceTo with a limit. The first two query points lie on line a itself and still miss.
TEST(InvisibleConstraints, AreNeverNearAndMeasureZero) {
    Line a({0, 0}, {100, 0});
    Line b({0, 50}, {100, 50});
    EqualLengthConstraint equal(&a, &b);
    HorizontalConstraint horizontal(&a);
    VerticalConstraint vertical(&b);
    const Constraint* all[] = {&equal, &horizontal, &vertical};
    for (const Constraint* c : all) {
        for (Point q : {Point{0, 0}, Point{50, 0}, Point{1000, -1000}}) {
            EXPECT_EQ(c->distanceTo(q), 0u);
            EXPECT_FALSE(c->isNear(q));
        }
    }
    EXPECT_EQ(equal.kind(), ConstraintKind::equalLength);
    EXPECT_EQ(horizontal.kind(), ConstraintKind::horizontal);
    EXPECT_EQ(vertical.kind(), ConstraintKind::vertical);
    EXPECT_EQ(horizontal.lineB(), nullptr);
}

TEST(ConstraintAttachment, AttachDetachAndDuplicates) {
    Line a({0, 0}, {100, 0});
    Line b({0, 50}, {100, 50});
    auto existing = std::make_unique<HorizontalConstraint>(&b);
    existing->attach();
    // Line b already has an entry, so later comparisons show both that a constraint on a alone
    // leaves b untouched and that detaching equal removes just its own entry.
    const auto before = listed(b);

    HorizontalConstraint horizontal(&a);
    horizontal.attach();
    EXPECT_EQ(listed(a), std::vector<Constraint*>{&horizontal});
    EXPECT_EQ(listed(b), before);

    EqualLengthConstraint equal(&a, &b);
    equal.attach();
    EXPECT_EQ(listed(a), (std::vector<Constraint*>{&horizontal, &equal}));
    EXPECT_EQ(listed(b), (std::vector<Constraint*>{existing.get(), &equal}));
    equal.detach();
    EXPECT_EQ(listed(a), std::vector<Constraint*>{&horizontal});
    EXPECT_EQ(listed(b), before);

    // Attached twice, listed twice; one removal takes both.
    a.addConstraint(&equal);
    a.addConstraint(&equal);
    EXPECT_EQ(listed(a), (std::vector<Constraint*>{&horizontal, &equal, &equal}));
    a.removeConstraint(&equal);
    EXPECT_EQ(listed(a), std::vector<Constraint*>{&horizontal});
    a.removeConstraint(&equal);  // absent: no effect
    EXPECT_EQ(listed(a), std::vector<Constraint*>{&horizontal});
    horizontal.detach();
    existing.reset();  // destroyed while attached: leaves no stale entry
    EXPECT_TRUE(b.constraints().empty());
}

// otherLine returns line A for anything that is not line A, strangers included, so a non-null
// result does not prove that the line belongs to the constraint. The endpoint lookups do tell:
// they give -2 or -3, depending on which one was asked.
TEST(ConstraintLookups, ReportLinesThatAreNotPartOfIt) {
    Line a({0, 0}, {100, 0});
    Line b({0, 50}, {100, 50});
    Line c({7, 7}, {8, 8});
    ConnectionConstraint joint(&a, &b, 4);
    EXPECT_EQ(joint.otherLine(&a), &b);
    EXPECT_EQ(joint.otherLine(&b), &a);
    EXPECT_EQ(joint.otherLine(&c), &a);
    EXPECT_EQ(joint.otherObject(&c), &a);
    EXPECT_EQ(joint.endpointOf(&c), -2);
    EXPECT_EQ(joint.endpointOfObject(&c), -3);
}

}  // namespace
}  // namespace orlek

namespace orlek {
namespace {

// Every kind's row is found by its number and its name, and makes a
// constraint of its own kind on as many lines as it says.
TEST(ConstraintKinds, EveryRowIsFoundAndMakesItsKind) {
    Drawing drawing;
    Line* a = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
    Line* b = drawing.addLine(drawing.makeLine({100, 0}, {100, 100}));
    ASSERT_EQ(constraintKinds().size(), 8u);
    for (const ConstraintKindRow& row : constraintKinds()) {
        // Compares addresses, so both lookups must return the table's own row and not a copy.
        EXPECT_EQ(constraintKindRow(row.kind), &row) << row.name;
        EXPECT_EQ(constraintKindNamed(row.name), &row) << row.name;
        // The lines stand at a right angle, yet each kind must be made: creation does not check
        // whether the geometry already satisfies the constraint.
        const auto made = makeConstraint(row.kind, a, b, 2);
        ASSERT_NE(made, nullptr) << row.name;
        EXPECT_EQ(made->kind(), row.kind);
        // Line b is passed for one-line kinds too, and they must leave it out.
        EXPECT_EQ(made->lineB() != nullptr, row.lineCount == 2) << row.name;
        EXPECT_EQ(markerOf(*made), row.marker) << row.name;
        if (row.lineCount == 2) {
            EXPECT_EQ(makeConstraint(row.kind, a, nullptr, 2), nullptr) << row.name;
        }
    }
    // Unknown numbers, names and connection types yield null, so callers must check the result
    // before using it.
    EXPECT_EQ(constraintKindRow(static_cast<ConstraintKind>(0)), nullptr);
    EXPECT_EQ(constraintKindRow(static_cast<ConstraintKind>(9)), nullptr);
    EXPECT_EQ(constraintKindNamed("tangent"), nullptr);
    EXPECT_EQ(makeConstraint(ConstraintKind::connection, a, b, 5), nullptr);
}

// A marker's anchors go into a record and come back from it.
TEST(ConstraintKinds, AnchorsRoundTripThroughRecords) {
    Drawing drawing;
    Line* a = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
    Line* b = drawing.addLine(drawing.makeLine({0, 50}, {100, 50}));
    for (const ConstraintKindRow& row : constraintKinds()) {
        auto made = makeConstraint(row.kind, a, b, 1);
        // These points differ from what the lines themselves would give, such as a midpoint of
        // {50, 0}, so finding them in the record proves that the set values were used.
        made->setAnchors({7, 8}, {9, 10});
        const ConstraintRecord record = recordOf(*made);
        // A joint keeps only the first anchor, midpoints keep both, and other kinds drop both,
        // leaving default points in the record.
        const std::pair<Point, Point> expected =
            row.marker == ConstraintMarker::joint       ? std::pair{Point{7, 8}, Point{}}
            : row.marker == ConstraintMarker::midpoints ? std::pair{Point{7, 8}, Point{9, 10}}
                                                        : std::pair{Point{}, Point{}};
        EXPECT_EQ(std::pair(record.anchorA, record.anchorB), expected) << row.name;
    }
}

}  // namespace
}  // namespace orlek
