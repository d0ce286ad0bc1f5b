#include <gtest/gtest.h>

#include "geometry/Drawing.h"
#include "history/UndoHistory.h"

namespace orlek {
namespace {

// A drawing of `count` separate lines, each with a horizontal constraint.
void fill(Drawing& drawing, int count) {
    for (int i = 0; i < count; ++i) {
        Line* line = drawing.addLine(drawing.makeLine({0, 2 * i}, {50, 2 * i}));
        drawing.addConstraint(makeConstraint(ConstraintKind::horizontal, line, nullptr, 0));
    }
}

Line* lineAt(const Drawing& drawing, int index) {
    auto it = drawing.lines().begin();
    std::advance(it, index);
    return *it;
}

TEST(UndoHistory, AStepHoldsWhatItChangedNotTheDrawing) {
    std::size_t perStep[2] = {};
    for (int size : {100, 10000}) {
        Drawing drawing;
        fill(drawing, size);
        UndoHistory history(drawing);
        lineAt(drawing, size / 2)->translate({3, 4});
        ASSERT_TRUE(history.record());
        perStep[size == 100 ? 0 : 1] = history.memoryBytes();
    }
    EXPECT_EQ(perStep[0], perStep[1]);
    EXPECT_LT(perStep[1], 1024u);
}

TEST(UndoHistory, RenumberedLinesKeepTheirPlaceAndConstraints) {
    Drawing drawing;
    fill(drawing, 3);
    UndoHistory history(drawing);
    const DrawingState before = drawing.state();
    Line* middle = lineAt(drawing, 1);
    drawing.renumber(*middle);
    middle->translate({0, 7});
    drawing.removeLine(lineAt(drawing, 0));
    Line* added = drawing.addLine(drawing.makeLine({5, 5}, {5, 60}));
    drawing.addConstraint(makeConstraint(ConstraintKind::vertical, added, nullptr, 0));
    ASSERT_TRUE(history.record());
    const DrawingState after = drawing.state();

    ASSERT_TRUE(history.undo());
    DrawingState undone = drawing.state();
    EXPECT_EQ(undone.lines, before.lines);
    EXPECT_EQ(undone.constraints, before.constraints);
    // Ids handed out stay spent.
    EXPECT_EQ(undone.serialCounter, after.serialCounter);
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(drawing.state(), after);
}

TEST(UndoHistory, SelectionAloneIsNoStep) {
    Drawing drawing;
    fill(drawing, 2);
    UndoHistory history(drawing);
    lineAt(drawing, 0)->setSelected(true);
    EXPECT_FALSE(history.record());
    EXPECT_FALSE(history.canUndo());
}

TEST(UndoHistory, KeepsAtMostTheNewestSteps) {
    Drawing drawing;
    fill(drawing, 1);
    UndoHistory history(drawing, UndoHistory::Limits{3, std::size_t{1} << 20});
    for (int i = 0; i < 5; ++i) {
        lineAt(drawing, 0)->translate({1, 0});
        ASSERT_TRUE(history.record());
    }
    EXPECT_EQ(history.undoCount(), 3u);
    while (history.undo()) {
    }
    EXPECT_EQ(lineAt(drawing, 0)->p1(), (Point{2, 0}));
}

}  // namespace
}  // namespace orlek
