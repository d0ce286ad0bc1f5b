#include <gtest/gtest.h>

#include <algorithm>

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

// The place names the drawing: the same place, the same drawing, also once
// the oldest steps are dropped and after a reset.
TEST(UndoHistory, PlacesNameTheDrawingWhereTheHistoryStands) {
    Drawing drawing;
    fill(drawing, 1);
    UndoHistory history(drawing, UndoHistory::Limits{3, std::size_t{1} << 20});
    const auto move = [&] {
        lineAt(drawing, 0)->translate({1, 0});
        ASSERT_TRUE(history.record());
    };
    const std::size_t start = history.place();
    move();
    const std::size_t one = history.place();
    EXPECT_NE(one, start);
    history.undo();
    EXPECT_EQ(history.place(), start);
    history.redo();
    EXPECT_EQ(history.place(), one);
    // Undone and replaced by another step: another place, as many steps done.
    history.undo();
    lineAt(drawing, 0)->translate({0, 1});
    ASSERT_TRUE(history.record());
    EXPECT_NE(history.place(), one);
    EXPECT_NE(history.place(), start);
    // Past the limit the oldest steps go: undoing all that is kept does not
    // come back to the start's place.
    for (int i = 0; i < 4; ++i) move();
    while (history.undo()) {
    }
    EXPECT_NE(history.place(), start);
    EXPECT_NE(history.place(), one);
    const std::size_t oldestKept = history.place();
    history.reset();
    EXPECT_NE(history.place(), oldestKept);
    EXPECT_NE(history.place(), start);
}

struct ChangeCase {
    const char* name;
    void (*change)(Drawing&);
};

// Every way a change reaches the drawing's records.
std::vector<ChangeCase> changeCases() {
    return {
        {"move",
         [](Drawing& d) {
             lineAt(d, 1)->translate({4, -2});
         }},
        {"endpoint",
         [](Drawing& d) {
             lineAt(d, 1)->setEndpoint(2, {90, 9});
         }},
        {"color",
         [](Drawing& d) {
             lineAt(d, 1)->setColor(LineColor{255, 0, 0});
         }},
        {"width", [](Drawing& d) { lineAt(d, 1)->setWidth(4); }},
        {"label", [](Drawing& d) { lineAt(d, 1)->setLabel("door"); }},
        {"applied", [](Drawing& d) { (*d.constraints().begin())->setApplied(1); }},
        {"invalid", [](Drawing& d) { d.markInvalid(*d.constraints().begin()); }},
        {"renumbered with its constraints",
         [](Drawing& d) {
             d.renumber(*lineAt(d, 1));
             d.renumber(*lineAt(d, 1));
         }},
        {"removed in the middle", [](Drawing& d) { d.removeLine(lineAt(d, 1)); }},
        {"removed and added in its place",
         [](Drawing& d) {
             const Line* next = lineAt(d, 2);
             d.removeLine(lineAt(d, 1));
             LineRecord record = recordOf(*lineAt(d, 0));
             record.serialId = d.takeSerialId();
             d.addLine(record, next);
         }},
        {"constraint put in the middle",
         [](Drawing& d) {
             ConstraintRecord record;
             record.serialId = d.takeSerialId();
             record.kind = ConstraintKind::parallel;
             record.lineA = lineAt(d, 0)->serialId();
             record.lineB = lineAt(d, 2)->serialId();
             d.addConstraint(record, *std::next(d.constraints().begin()));
         }},
        {"cleared", [](Drawing& d) { d.clear(); }},
        {"cleared and drawn again",
         [](Drawing& d) {
             d.clear();
             fill(d, 2);
         }},
        {"changed, then cleared",
         [](Drawing& d) {
             lineAt(d, 1)->translate({4, -2});
             d.clear();
         }},
        {"cleared twice",
         [](Drawing& d) {
             d.clear();
             fill(d, 2);
             d.clear();
             fill(d, 1);
         }},
        {"selected, moved, renumbered and removed",
         [](Drawing& d) {
             lineAt(d, 0)->setSelected(true);
             lineAt(d, 0)->translate({1, 1});
             d.renumber(*lineAt(d, 0));
             d.removeLine(lineAt(d, 1));
             d.removeLine(lineAt(d, 0));
         }},
    };
}

// Four lines, a joint between the first and third, the fourth selected.
void fillForCases(Drawing& drawing) {
    fill(drawing, 4);
    Line* first = lineAt(drawing, 0);
    Line* third = lineAt(drawing, 2);
    drawing.addConstraint(makeConstraint(ConstraintKind::connection, first, third, 1));
    lineAt(drawing, 3)->setSelected(true);
}

std::size_t imagesIn(const DrawingChange& step) {
    std::size_t count = 0;
    for (const ObjectImages& part : step.edit.parts) count += part.count();
    return count;
}

// Every way a record of the drawing changes reaches the history, which finds
// it without reading the whole drawing: undo and redo give back each side.
TEST(UndoHistory, FollowsEveryKindOfChange) {
    for (const ChangeCase& c : changeCases()) {
        SCOPED_TRACE(c.name);
        Drawing drawing;
        fillForCases(drawing);
        UndoHistory history(drawing);
        const DrawingState before = drawing.state();
        c.change(drawing);
        const DrawingState after = drawing.state();
        ASSERT_TRUE(history.record());
        // Only the objects touched, never the whole drawing (9 objects).
        EXPECT_LE(imagesIn(history.stepAt(0)), 5u);
        ASSERT_TRUE(history.undo());
        EXPECT_EQ(drawing.state().lines, before.lines);
        EXPECT_EQ(drawing.state().constraints, before.constraints);
        ASSERT_TRUE(history.redo());
        EXPECT_EQ(drawing.state(), after);
        ASSERT_TRUE(history.undo());
        EXPECT_EQ(drawing.state().lines, before.lines);
        // Each line still lists its constraints in the drawing's order.
        for (const Line* line : drawing.lines()) {
            std::uint64_t key = 0;
            for (const Constraint* constraint : line->constraints()) {
                EXPECT_LT(key, constraint->orderKey());
                key = constraint->orderKey();
            }
        }
    }
}

// A change that is not recorded is rolled back from its before-images: the
// drawing as recorded, selection and serial counter included, and the
// history as it was; the history also tells that drawing without changing it.
TEST(UndoHistory, RollBackPutsBackTheDrawingAsRecorded) {
    for (const ChangeCase& c : changeCases()) {
        SCOPED_TRACE(c.name);
        Drawing drawing;
        fillForCases(drawing);
        UndoHistory history(drawing);
        lineAt(drawing, 2)->translate({0, 3});
        ASSERT_TRUE(history.record());
        const DrawingState recorded = drawing.state();
        c.change(drawing);
        EXPECT_FALSE(history.seesTheDrawing());
        EXPECT_EQ(history.recordedState(), recorded);
        const DrawingState changed = drawing.state();
        EXPECT_EQ(history.recordedState(), recorded);
        EXPECT_EQ(drawing.state(), changed);
        history.rollBack();
        EXPECT_EQ(drawing.state(), recorded);
        EXPECT_TRUE(history.seesTheDrawing());
        EXPECT_EQ(history.undoCount(), 1u);
        EXPECT_FALSE(history.record());
        ASSERT_TRUE(history.undo());
        EXPECT_NE(drawing.state().lines, recorded.lines);
        ASSERT_TRUE(history.redo());
        EXPECT_EQ(drawing.state().lines, recorded.lines);
    }
}

struct Heard : FootprintListener {
    void footprintTouched(const PixelBox& box) override { boxes.push_back(box); }
    std::vector<PixelBox> boxes;
};

// Clear screen costs the same whatever the drawing holds: its objects are set
// aside, not destroyed, and undo puts the very same ones back.
TEST(UndoHistory, ClearScreenSetsTheObjectsAsideAndPutsTheSameBack) {
    Drawing drawing;
    Heard heard;
    drawing.setFootprintListener(&heard);
    fill(drawing, 50);
    Line* kept = lineAt(drawing, 10);
    kept->setSelected(true);
    UndoHistory history(drawing);
    const DrawingState before = drawing.state();
    heard.boxes.clear();
    drawing.clear();
    ASSERT_TRUE(history.record());
    EXPECT_TRUE(drawing.lines().empty());
    EXPECT_TRUE(drawing.constraints().empty());
    EXPECT_EQ(drawing.firstLineNear({25, 20}), nullptr);
    ASSERT_FALSE(heard.boxes.empty());
    EXPECT_TRUE(heard.boxes.back().contains({25, 20}));
    // The step counts the objects it holds.
    EXPECT_GT(history.memoryBytes(), 50 * (sizeof(Line) + sizeof(LineRecord)));

    ASSERT_TRUE(history.undo());
    EXPECT_EQ(drawing.state(), before);
    EXPECT_EQ(lineAt(drawing, 10), kept);
    // Found where it is, as before.
    const std::vector<Line*> near = drawing.linesIn({25, 20, 25, 20});
    EXPECT_NE(std::find(near.begin(), near.end(), kept), near.end());
    EXPECT_EQ(drawing.selectedLines(), std::vector<Line*>{kept});
    EXPECT_EQ(drawing.invalidCount(), 0u);
    // A selection changed after undo is not set aside with the lines: undo
    // puts back the one from before the step.
    kept->setSelected(false);
    lineAt(drawing, 3)->setSelected(true);
    heard.boxes.clear();
    ASSERT_TRUE(history.redo());
    EXPECT_TRUE(drawing.lines().empty());
    EXPECT_TRUE(drawing.selectedLines().empty());
    EXPECT_FALSE(heard.boxes.empty());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(drawing.state(), before);
    EXPECT_EQ(drawing.selectedLines(), std::vector<Line*>{kept});
    EXPECT_TRUE(history.seesTheDrawing());
    // The lines put back change and are followed as before.
    kept->translate({0, 5});
    ASSERT_TRUE(history.record());
    EXPECT_FALSE(history.canRedo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(drawing.state(), before);
    drawing.setFootprintListener(nullptr);
}

// Clearing an empty drawing changes nothing; a Clear step that leaves the
// history takes its objects with it.
TEST(UndoHistory, ClearScreenStepsComeAndGo) {
    Drawing drawing;
    UndoHistory history(drawing, UndoHistory::Limits{1, std::size_t{64} << 20});
    drawing.clear();
    EXPECT_FALSE(history.record());
    fill(drawing, 20);
    ASSERT_TRUE(history.record());
    drawing.clear();
    ASSERT_TRUE(history.record());
    fill(drawing, 1);
    ASSERT_TRUE(history.record());  // the Clear step goes, holding its lines
    EXPECT_EQ(history.undoCount(), 1u);
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(drawing.lines().empty());
    EXPECT_TRUE(history.seesTheDrawing());

    // Cleared while nobody reads the journal: what was set aside goes with it.
    Drawing unread;
    fill(unread, 3);
    unread.keepJournal(true);
    unread.clear();
    fill(unread, 2);
    unread.clear();
    fill(unread, 1);
}

}  // namespace
}  // namespace orlek
