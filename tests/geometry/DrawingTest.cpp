#include "geometry/Drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/ConnectionConstraint.h"
#include "geometry/EqualLengthConstraint.h"
#include "geometry/HorizontalConstraint.h"
#include "geometry/ParallelConstraint.h"

namespace orlek {
namespace {

std::vector<std::int32_t> lineIds(const Drawing& drawing) {
    std::vector<std::int32_t> ids;
    for (const Line* line : drawing.lines()) ids.push_back(line->serialId());
    return ids;
}

TEST(DrawingSerialIds, GrowInOrderRenumberMakesNewestAndClearKeepsCounting) {
    Drawing drawing;
    EXPECT_EQ(drawing.serialCounter(), 0);
    Line* first = drawing.addLine(drawing.makeLine({0, 0}, {1, 1}));
    Line* second = drawing.addLine(drawing.makeLine({0, 0}, {1, 1}));
    EXPECT_EQ(first->serialId(), 1);
    EXPECT_EQ(second->serialId(), 2);
    drawing.renumber(*first);
    EXPECT_EQ(first->serialId(), 3);
    Constraint* horizontal = drawing.addConstraint(std::make_unique<HorizontalConstraint>(second));
    EXPECT_EQ(horizontal->serialId(), 4);  // numbered when added, not when made
    EXPECT_EQ(drawing.takeSerialId(), 5);
    drawing.clear();
    EXPECT_EQ(drawing.makeLine({0, 0}, {1, 1})->serialId(), 6);
    drawing.setSerialCounter(41);
    EXPECT_EQ(drawing.makeLine({0, 0}, {1, 1})->serialId(), 42);
    EXPECT_EQ(Line({0, 0}, {1, 1}).serialId(), 0);  // made outside a drawing: unnumbered
}

// A drawing with every kind, a label, a selection, marks and a parallel
// whose marker stayed where it was found while its line moved on.
struct Sample {
    Drawing drawing;
    Line* a = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
    Line* b = drawing.addLine(drawing.makeLine({100, 0}, {100, 80}));
    Line* c = drawing.addLine(drawing.makeLine({0, 50}, {100, 50}));

    Sample() {
        drawing.addConstraint(std::make_unique<ConnectionConstraint>(a, b, 3))->applied = 1;
        drawing.addConstraint(std::make_unique<HorizontalConstraint>(a));
        drawing.addConstraint(std::make_unique<ParallelConstraint>(a, c));
        drawing.markInvalid(drawing.addConstraint(std::make_unique<EqualLengthConstraint>(b, c)));
        c->translate({0, 7});
        c->setLabel("roof");
        c->setColor(colors::red);
        c->setWidth(3);
        b->setSelected(true);
        drawing.takeSerialId();  // ids may be used up by objects long gone
    }
};

TEST(DrawingState, RestoreRebuildsExactlyWhatStateWroteDown) {
    Sample sample;
    const DrawingState saved = sample.drawing.state();
    ASSERT_EQ(saved.lines.size(), 3u);
    ASSERT_EQ(saved.constraints.size(), 4u);
    EXPECT_EQ(saved.serialCounter, 8);
    EXPECT_EQ(saved.lines[2], (LineRecord{3, {0, 57}, {100, 57}, colors::red, 3, "roof", false}));
    EXPECT_EQ(saved.constraints[2].anchorB, (Point{50, 50}));  // where it was found

    Drawing copy;
    ASSERT_TRUE(copy.restore(saved));
    EXPECT_EQ(copy.state(), saved);
    EXPECT_EQ(copy.invalidCount(), 1u);
    EXPECT_EQ(copy.serialCounter(), 8);
    // The lines know their constraints again, in registration order.
    const Line* b = copy.findLine(2);
    ASSERT_NE(b, nullptr);
    std::vector<ConstraintKind> kinds;
    for (const Constraint* constraint : b->constraints()) kinds.push_back(constraint->kind());
    EXPECT_EQ(kinds, (std::vector<ConstraintKind>{ConstraintKind::connection,
                                                  ConstraintKind::equalLength}));
    // The parallel's marker is hit where it was found, not between today's lines.
    const Constraint* parallel = *std::next(copy.constraints().begin(), 2);
    EXPECT_TRUE(parallel->isNear({50, 25}));
}

TEST(DrawingState, RecordsGoBackInPlace) {
    Sample sample;
    Drawing& drawing = sample.drawing;
    const DrawingState before = drawing.state();
    // Take out the middle line and put it back before the line that followed it.
    const LineRecord middle = recordOf(*sample.b);
    std::vector<ConstraintRecord> itsConstraints;
    for (const Constraint* constraint : drawing.constraints()) {
        if (constraint->lineA() == sample.b || constraint->lineB() == sample.b) {
            itsConstraints.push_back(recordOf(*constraint));
        }
    }
    drawing.removeLine(sample.b);
    EXPECT_EQ(lineIds(drawing), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(drawing.constraints().size(), 2u);
    EXPECT_EQ(drawing.invalidCount(), 0u);  // the invalid one went with the line

    drawing.addLine(middle, sample.c);
    const Constraint* horizontal = *drawing.constraints().begin();
    drawing.addConstraint(itsConstraints[0], horizontal);
    drawing.addConstraint(itsConstraints[1]);
    EXPECT_EQ(drawing.state(), before);
    EXPECT_EQ(drawing.invalidCount(), 1u);
}

TEST(DrawingState, RefusesConstraintsOnMissingLinesOrUnknownKinds) {
    Drawing drawing;
    Line* a = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
    Line stranger({0, 0}, {5, 5});
    ConstraintRecord joint;
    joint.serialId = 9;
    joint.lineA = 1;
    joint.lineB = 7;
    joint.connectionType = 1;
    EXPECT_EQ(drawing.addConstraint(joint), nullptr);  // no line 7
    EXPECT_EQ(drawing.addConstraint(joint, a, &stranger), nullptr);
    joint.lineB = 1;
    joint.connectionType = 5;
    EXPECT_EQ(drawing.addConstraint(joint, a, a), nullptr);
    ConstraintRecord odd = joint;
    odd.kind = static_cast<ConstraintKind>(6);
    odd.lineB = 0;
    EXPECT_EQ(drawing.addConstraint(odd), nullptr);
    EXPECT_TRUE(drawing.constraints().empty());
    EXPECT_TRUE(a->constraints().empty());

    DrawingState broken = drawing.state();
    ConstraintRecord parallel = joint;
    parallel.kind = ConstraintKind::parallel;
    parallel.lineB = 8;
    broken.constraints.push_back(parallel);
    broken.serialCounter = 20;
    EXPECT_FALSE(drawing.restore(broken));
    EXPECT_TRUE(drawing.lines().empty());
    EXPECT_EQ(drawing.serialCounter(), 20);
}

TEST(DrawingRemoval, LinesTakeTheirConstraintsAlong) {
    Sample sample;
    sample.drawing.removeLine(sample.a);
    std::vector<ConstraintKind> left;
    for (const Constraint* constraint : sample.drawing.constraints()) {
        left.push_back(constraint->kind());
    }
    EXPECT_EQ(left, std::vector<ConstraintKind>{ConstraintKind::equalLength});
    EXPECT_EQ(sample.b->constraints().size(), 1u);
    EXPECT_EQ(sample.c->constraints().size(), 1u);
    // A line that is not part of the drawing (the removed one is gone, so a
    // fresh one stands in for it): nothing happens.
    const std::unique_ptr<Line> stray = sample.drawing.makeLine(Point{1, 2}, Point{3, 4});
    sample.drawing.removeLine(stray.get());
    EXPECT_EQ(sample.drawing.constraints().size(), 1u);
    sample.drawing.clear();
    EXPECT_TRUE(sample.drawing.lines().empty());
    EXPECT_EQ(sample.drawing.invalidCount(), 0u);
}

}  // namespace
}  // namespace orlek
