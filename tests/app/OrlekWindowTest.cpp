#include <gtest/gtest.h>

#include <fx.h>

#include <functional>
#include <string>
#include <vector>

#include "app/OrlekWindow.h"
#include "document/Document.h"
#include "support/Trace.h"
#include "tests/harness/FoxWidgets.h"

// The main window's buttons show the state they stand for after every
// refresh of the toolkit, whichever way the state changed: through the
// window's own commands or straight on its controller. Built without a
// display: FOX makes no X resources before create().
namespace {

using orlek::LineColor;
using orlek::Point;

// What the buttons show.
struct Shown {
    bool showEnabled;
    bool hideEnabled;
    bool lineTextEnabled;
    FX::FXColor swatch;
    int highlightedWidth;  // 0: none

    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "show " << shown.showEnabled << ", hide " << shown.hideEnabled << ", text "
               << shown.lineTextEnabled << ", swatch " << std::hex << shown.swatch << std::dec
               << ", width " << shown.highlightedWidth;
}

class WindowStateTest;

struct StateCase {
    const char* name;
    std::function<void(WindowStateTest&)> change;
    Shown expected;
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowStateTest : public testing::TestWithParam<StateCase> {
  public:
    // Widgets of one kind below `root`, in creation order.
    template <class Widget>
    static std::vector<Widget*> find(FX::FXWindow* root) {
        return orlek::test::findWidgets<Widget>(root);
    }

    // The buttons whose tip or help says `text`, in creation order.
    std::vector<FX::FXButton*> buttons(const char* text) {
        std::vector<FX::FXButton*> found;
        for (auto* button : find<FX::FXButton>(window)) {
            if (button->getTipText() == text || button->getHelpText() == text) {
                found.push_back(button);
            }
        }
        return found;
    }
    FX::FXButton* button(const char* text) {
        const auto found = buttons(text);
        EXPECT_EQ(found.size(), 1u) << text;
        return found.empty() ? nullptr : found.front();
    }

    // As a click on the button does.
    void click(FX::FXButton* sender) {
        window->handle(sender, FXSEL(FX::SEL_COMMAND, sender->getSelector()), nullptr);
    }

    // What the buttons show after the toolkit's refresh.
    Shown shown() {
        window->forceRefresh();
        const FX::FXColor highlight = FXRGB(127, 137, 147);
        Shown result{button("Show constraints")->isEnabled() != 0,
                     button("Hide constraints")->isEnabled() != 0,
                     button("Enter line text")->isEnabled() != 0,
                     button("Selected line color")->getBackColor(), 0};
        const auto widths = buttons("Set line width");
        EXPECT_EQ(widths.size(), 5u);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const FX::FXColor back = widths[i]->getBackColor();
            if (back == highlight) {
                EXPECT_EQ(result.highlightedWidth, 0) << "two widths highlighted";
                result.highlightedWidth = static_cast<int>(i) + 1;
            } else {
                EXPECT_EQ(back, app.getBaseColor()) << "width " << i + 1;
            }
        }
        return result;
    }

    orlek::SketchController& controller() { return window->sketchController(); }

    // A line from (100, 100) to (300, 100), selected as a right click does.
    void pickLine() {
        auto line = controller().scene().drawing().makeLine({100, 100}, {300, 100});
        controller().scene().addLine(std::move(line));
        controller().scene().addLine(nullptr);
        controller().rightButtonPress({200, 100}, 1);
        controller().rightRelease({200, 100});
        ASSERT_TRUE(controller().hasSelectedLine());
    }

  protected:
    orlek::TraceSilencer quiet;
    FX::FXApp app{"OrlekTest", ""};
    // The window's widgets go with it.
    OrlekWindow* window = new OrlekWindow(&app);

    void TearDown() override { delete window; }
};

constexpr FX::FXColor black = FXRGB(0, 0, 0);

const StateCase stateCases[] = {
    {"AsItStarts", [](WindowStateTest&) {}, {false, true, false, black, 1}},
    {"WindowCommands",
     [](WindowStateTest& w) {
         w.click(w.buttons("Set line color")[2]);  // red
         w.click(w.buttons("Set line width")[2]);
         w.click(w.button("Hide constraints"));
     },
     {true, false, false, FXRGB(255, 0, 0), 3}},
    {"PenAndMarkersSetOnTheController",
     [](WindowStateTest& w) {
         w.controller().setPenColor(LineColor(0, 0, 255));
         w.controller().setPenWidth(5);
         w.controller().setConstraintsShown(false);
     },
     {true, false, false, FXRGB(0, 0, 255), 5}},
    {"ALinePicked", [](WindowStateTest& w) { w.pickLine(); }, {false, true, true, black, 1}},
    {"ThePickedLineDeleted",
     [](WindowStateTest& w) {
         w.pickLine();
         w.controller().rightButtonPress({200, 100}, 2);
         w.controller().rightRelease({200, 100});
     },
     {false, true, false, black, 1}},
    // Undo brings back the selected line's pen as it was before the command.
    {"AWidthCommandUndoneOnTheController",
     [](WindowStateTest& w) {
         w.pickLine();
         w.click(w.buttons("Set line width")[3]);
         ASSERT_TRUE(w.controller().undo());
     },
     {false, true, true, black, 1}},
    {"ADocumentOpenedOnTheController",
     [](WindowStateTest& w) {
         w.click(w.buttons("Set line width")[2]);
         orlek::Document document;
         document.penColor = LineColor(0, 255, 0);
         document.penWidth = 2;
         document.constraintsShown = false;
         w.controller().openDocument(document);
     },
     {true, false, false, FXRGB(0, 255, 0), 2}},
    {"AWidthNoButtonHas",
     [](WindowStateTest& w) { w.controller().setPenWidth(9); },
     {false, true, false, black, 0}},
};

TEST_P(WindowStateTest, ButtonsShowTheState) {
    const StateCase& c = GetParam();
    c.change(*this);
    EXPECT_EQ(shown(), c.expected);
    // A second refresh changes nothing.
    EXPECT_EQ(shown(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, WindowStateTest, testing::ValuesIn(stateCases),
                         [](const testing::TestParamInfo<StateCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
