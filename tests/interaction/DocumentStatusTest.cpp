/*
 * Checks that a drawing's title, unsaved mark and short news follow the drawing's history. The
 * fixture ties one status to the history of the controller it drives, so the tests change the
 * drawing through the controller and then ask the status, without reporting the change to it. What
 * they do tell it is where the drawing is kept: fileHolds makes the present state the saved one,
 * and noFile leaves it without a path.
 */
#include "interaction/DocumentStatus.h"

#include <gtest/gtest.h>

#include "tests/harness/ControllerHarness.h"

#include <functional>
#include <utility>
#include <vector>

namespace orlek::test {
namespace {

class DocumentStatusTest : public ControllerTest {
  protected:
    // The release is needed: without it the pen would stay in drawing mode and the next press
    // would be ignored.
    void stroke(Point a, Point b) {
        controller.leftButtonPress(a, 1);
        controller.motion(b);
        controller.leftRelease(b);
    }

    DocumentStatus status{controller.history()};
};

TEST_F(DocumentStatusTest, TitleNamesTheFileAndMarksUnsavedChanges) {
    EXPECT_EQ(status.title(), "Orlek - Linemender");
    stroke({100, 100}, {300, 100});
    // Without a file the title stays the program's, changes or not.
    EXPECT_EQ(status.title(), "Orlek - Linemender");
    EXPECT_TRUE(status.modified());

    status.fileHolds("/home/ana/house.orlek.json");
    EXPECT_EQ(status.title(), "house.orlek.json - Orlek - Linemender");
    EXPECT_FALSE(status.modified());

    stroke({100, 200}, {300, 200});
    EXPECT_EQ(status.title(), "*house.orlek.json - Orlek - Linemender");
}

TEST_F(DocumentStatusTest, UndoBackToTheSaveIsCleanAndADifferentStepIsNot) {
    stroke({100, 100}, {300, 100});
    status.fileHolds("house.orlek.json");
    stroke({100, 200}, {300, 250});
    ASSERT_TRUE(status.modified());
    // modified() is asked first, so undoing stops at the saved state however many steps the stroke
    // took.
    while (status.modified() && controller.undo()) {
    }
    EXPECT_FALSE(status.modified());
    EXPECT_EQ(controller.drawing().lines().size(), 1u);

    // Undo past the save is a change too.
    ASSERT_TRUE(controller.undo());
    EXPECT_TRUE(status.modified());
    ASSERT_TRUE(controller.redo());
    EXPECT_FALSE(status.modified());

    // Another step in place of the undone one: changed, although as many
    // steps are done as at the save.
    ASSERT_TRUE(controller.undo());
    stroke({400, 400}, {500, 400});
    controller.undo();
    EXPECT_TRUE(status.modified());
}

TEST_F(DocumentStatusTest, EveryKindOfChangeMarksTheDrawing) {
    Line* line = addLine({100, 100}, {300, 100});
    (void)line;
    controller.history().record();
    // The entries run in this order on one drawing and build on each other: the drag takes the
    // line from y 100 to y 150, and the deletion double clicks at (200, 150), where the line then
    // lies.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"stroke",
         [&] {
             stroke({100, 300}, {300, 300});
         }},
        {"drag",
         [&] {
             controller.rightButtonPress({200, 100}, 1);
             controller.motion({200, 150});
             controller.rightRelease({200, 150});
         }},
        {"label", [&] { controller.setLineText("door"); }},
        {"colour of the selected line", [&] { controller.setPenColor(LineColor(255, 0, 0)); }},
        {"deletion",
         [&] {
             controller.rightButtonPress({200, 150}, 2);
         }},
        {"clear", [&] { controller.clearScreen(); }},
    };
    for (const auto& [name, change] : changes) {
        // Marking the drawing as saved in each round keeps an earlier change from passing for this
        // one.
        status.fileHolds("house.orlek.json");
        change();
        EXPECT_TRUE(status.modified()) << name;
    }
}

// With true, noFile makes the drawing count as unsaved although nothing was drawn; with false it
// counts as unchanged.
TEST_F(DocumentStatusTest, RecoveredWorkIsUnsavedUntilSaved) {
    status.noFile(true);
    EXPECT_TRUE(status.modified());
    EXPECT_EQ(status.title(), "Orlek - Linemender");
    status.fileHolds("kept.orlek.json");
    EXPECT_FALSE(status.modified());
    status.noFile(false);
    EXPECT_FALSE(status.modified());
    EXPECT_EQ(status.path(), "");
}

TEST_F(DocumentStatusTest, NewsLastsUntilTheDrawingChanges) {
    status.tell("Saved house.orlek.json");
    // Hiding the constraints is no change to the drawing, so the news stays.
    controller.setConstraintsShown(false);
    EXPECT_EQ(status.news(), "Saved house.orlek.json");
    stroke({100, 100}, {300, 100});
    EXPECT_EQ(status.news(), "");

    status.tell("Saved house.orlek.json");
    ASSERT_TRUE(controller.undo());
    EXPECT_EQ(status.news(), "");
    status.tell("Saved house.orlek.json");
    ASSERT_TRUE(controller.redo());
    EXPECT_EQ(status.news(), "");
}

}  // namespace
}  // namespace orlek::test
