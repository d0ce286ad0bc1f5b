#include <gtest/gtest.h>

#include "interaction/LineTextEditing.h"
#include "tests/harness/ControllerHarness.h"

namespace orlek::test {
namespace {

TEST_F(ControllerTest, LineTextEditsTheSelectedLine) {
    addLine({100, 100}, {300, 100});
    Line* second = addLine({100, 300}, {400, 300});
    second->setLabel("stari");
    controller.rightButtonPress({200, 300}, 1);
    controller.rightRelease({200, 300});

    LineTextEditing edit(controller.drawing().lines());
    ASSERT_TRUE(edit.hasLine());
    EXPECT_EQ(edit.line(), second);
    EXPECT_EQ(edit.initialText(), "stari");
    edit.accept("nova oznaka");
    EXPECT_EQ(second->label(), "nova oznaka");
    // Accepting an empty field clears the label.
    LineTextEditing again(controller.drawing().lines());
    again.accept("");
    EXPECT_EQ(second->label(), "");
}

TEST_F(ControllerTest, LineTextWithoutASelectedLineDoesNothing) {
    Line* line = addLine({100, 100}, {300, 100});
    EXPECT_FALSE(LineTextEditing(controller.drawing().lines()).hasLine());

    // A right double click deletes the selected line and disables the command;
    // the editing copes with a stale click all the same.
    controller.rightButtonPress({200, 100}, 1);
    controller.rightRelease({200, 100});
    controller.rightButtonPress({200, 100}, 2);
    controller.rightRelease({200, 100});
    ASSERT_TRUE(controller.drawing().lines().empty());
    ASSERT_FALSE(controller.hasSelectedLine());

    LineTextEditing edit(controller.drawing().lines());
    EXPECT_FALSE(edit.hasLine());
    EXPECT_EQ(edit.line(), nullptr);
    EXPECT_EQ(edit.initialText(), "");
    edit.accept("za nikogar");  // must not reach the deleted line
    (void)line;
}

struct LabelCase {
    const char* name;
    std::string text;
    std::string stored;
};

TEST_F(ControllerTest, AcceptedTextIsCutAt299BytesOnACharacterBoundary) {
    const std::string twoByte = "\xC4\x8D";        // c with caron
    const std::string threeByte = "\xE2\x82\xAC";  // euro sign
    std::string twoBytes150;
    for (int i = 0; i < 150; ++i) twoBytes150 += twoByte;
    std::string threeBytes100;
    for (int i = 0; i < 100; ++i) threeBytes100 += threeByte;
    const LabelCase cases[] = {
        {"exactly 299 bytes", std::string(299, 'a'), std::string(299, 'a')},
        {"300 ASCII bytes", std::string(300, 'b'), std::string(299, 'b')},
        // 150 two-byte characters: the 150th would end at byte 300.
        {"two-byte characters", twoBytes150, twoBytes150.substr(0, 298)},
        // 100 three-byte characters: 99 of them fill 297 bytes.
        {"three-byte characters", threeBytes100, threeBytes100.substr(0, 297)},
    };
    Line* line = addLine({100, 100}, {300, 100});
    controller.rightButtonPress({200, 100}, 1);
    controller.rightRelease({200, 100});
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineTextEditing(controller.drawing().lines()).accept(c.text);
        EXPECT_EQ(line->label(), c.stored);
    }
}

}  // namespace
}  // namespace orlek::test
