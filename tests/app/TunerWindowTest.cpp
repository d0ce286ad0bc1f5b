/*
 * Opens the tuner dialog on an owner window and checks it from outside: which widgets it holds,
 * what they show, and which value each control writes. The dialog works on the fixture's
 * parameters, and in one test on a set of recognition switches, so a message sent to a widget can
 * be checked by reading those objects directly. Controls are matched with the rows of sliderCases
 * and switchFields by position in the widget tree, so the tables have to keep the dialog's order.
 */
#include <gtest/gtest.h>

#include <fx.h>

#include <string>
#include <vector>

#include "app/TunerWindow.h"
#include "stroke/RecognitionSwitches.h"
#include "stroke/RecognizerParameters.h"
#include "stroke/StrokeSegmenter.h"
#include "tests/harness/FoxWidgets.h"

// The dialog's widget tree and its sliders' data targets, built without a
// display: FOX makes no X resources before create().
namespace {

using orlek::RecognizerParameters;

class TunerWindowTest : public testing::Test {
  protected:
    // Widgets of one kind below `root`, in creation order.
    template <class Widget>
    static std::vector<Widget*> find(FX::FXWindow* root) {
        return orlek::test::findWidgets<Widget>(root);
    }

    // Members are built in this order and destroyed in reverse: the owner window needs the
    // application, and the segmenter is constructed from the parameters.
    FX::FXApp app{"OrlekTest", ""};
    FX::FXMainWindow owner{&app, "owner"};
    RecognizerParameters parameters;
    orlek::StrokeSegmenter segmenter{parameters};
};

struct SliderCase {
    int lowest;
    int highest;
    float RecognizerParameters::*tolerance;
};

// Top to bottom: Connection, Angle, then the two Recognizer sliders.
const SliderCase sliderCases[] = {
    {0, 50, &RecognizerParameters::connectionTolerance},
    {0, 50, &RecognizerParameters::angleTolerance},
    {0, 10, &RecognizerParameters::splitTolerance},
    {0, 5, &RecognizerParameters::mergeTolerance},
};

TEST_F(TunerWindowTest, SlidersWriteTheirPositionIntoTheirToleranceOnly) {
    TunerWindow tuner(&owner, parameters, segmenter);
    const auto sliders = find<FX::FXSlider>(&tuner);
    // Stops the test on a mismatch, because the loop uses a slider's index to pick its row and one
    // slider too many would read past the table.
    ASSERT_EQ(sliders.size(), std::size(sliderCases));

    for (std::size_t i = 0; i < sliders.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = sliderCases[i];
        // Starts at -1, which no row expects, so bounds left unset by getRange() cannot pass.
        FX::FXint lowest = -1;
        FX::FXint highest = -1;
        sliders[i]->getRange(lowest, highest);
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);

        // For the range 0..50 the positions are 0, 49 and 50. The two neighbours at the top show
        // that a single step reaches the tolerance and that the upper end can be set.
        for (const int position : {c.lowest, c.highest - 1, c.highest}) {
            // Taken anew before each move, since earlier sliders have already left their
            // tolerances at the upper end: while Angle moves, the connection tolerance has to stay
            // at 50.
            const RecognizerParameters before = parameters;
            // As the slider does when the user lets it go.
            sliders[i]->setValue(position, TRUE);
            EXPECT_EQ(parameters.*c.tolerance, static_cast<float>(position));
            for (const auto& other : sliderCases) {
                if (other.tolerance != c.tolerance) {
                    EXPECT_EQ(parameters.*other.tolerance, before.*other.tolerance);
                }
            }
        }
    }
    // No row names this tolerance, so the loop does not compare it. It has to keep its 4 through
    // all twelve moves.
    EXPECT_EQ(parameters.straightTolerance, 4.0f);
}

TEST_F(TunerWindowTest, SlidersShowTheValuesInForceWhenOpened) {
    // Four different values, each within its slider's range, so two sliders bound to each other's
    // tolerance would show up in the result.
    parameters.connectionTolerance = 7.0f;
    parameters.angleTolerance = 0.0f;
    parameters.splitTolerance = 9.0f;
    parameters.mergeTolerance = 3.0f;
    TunerWindow tuner(&owner, parameters, segmenter);
    const auto sliders = find<FX::FXSlider>(&tuner);
    ASSERT_EQ(sliders.size(), std::size(sliderCases));

    std::vector<int> shown;
    for (auto* slider : sliders) {
        // The toolkit's refresh asks the data target for the value.
        slider->handle(slider, FXSEL(FX::SEL_UPDATE, 0), nullptr);
        shown.push_back(slider->getValue());
    }
    EXPECT_EQ(shown, (std::vector<int>{7, 0, 9, 3}));
}

TEST_F(TunerWindowTest, BuildsTheFourSectionsWithTheirTextsAndCanvases) {
    TunerWindow tuner(&owner, parameters, segmenter);
    EXPECT_STREQ(tuner.getTitle().text(), "Orlek - AI");
    EXPECT_EQ(tuner.getWidth(), 600);
    EXPECT_EQ(tuner.getHeight(), 500);
    EXPECT_EQ(tuner.getDecorations(),
              FX::FXuint(FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE));

    std::vector<std::string> titles;
    for (auto* item : find<FX::FXShutterItem>(&tuner)) {
        titles.emplace_back(item->getButton()->getText().text());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Connection", "Angle", "Recognizer", "Relations"}));

    // Buttons are labels too; the shutter titles and OK come with them.
    std::vector<std::string> labels;
    for (auto* label : find<FX::FXLabel>(&tuner)) {
        if (dynamic_cast<FX::FXButton*>(label) == nullptr &&
            dynamic_cast<FX::FXCheckButton*>(label) == nullptr)
            labels.emplace_back(label->getText().text());
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{
                  "Kaj je zate se stik crt?", "Kaj je zate se navpicna/vodoravna crta?",
                  "Set the recognizer parameters.", "What should the recognizer look for?"}));

    std::vector<FX::FXSelector> canvasMessages;
    for (auto* canvas : find<FX::FXCanvas>(&tuner)) {
        // The canvases report to the dialog, and their differing message ids let it tell which one
        // sent an event.
        EXPECT_EQ(canvas->getTarget(), &tuner);
        canvasMessages.push_back(canvas->getSelector());
    }
    EXPECT_EQ(canvasMessages, (std::vector<FX::FXSelector>{TunerWindow::ID_CONNECTION_CANVAS,
                                                           TunerWindow::ID_ANGLE_CANVAS,
                                                           TunerWindow::ID_PREVIEW_CANVAS}));

    std::vector<FX::FXButton*> okButtons;
    for (auto* button : find<FX::FXButton>(&tuner)) {
        if (button->getText() == "OK") okButtons.push_back(button);
    }
    ASSERT_EQ(okButtons.size(), 1u);
    EXPECT_EQ(okButtons[0]->getTarget(), &tuner);
    EXPECT_EQ(okButtons[0]->getSelector(), FX::FXSelector(FX::FXDialogBox::ID_ACCEPT));
}

// The fourth section, top to bottom: refined mode, then each kind.
const bool orlek::RecognitionSwitches::*const switchFields[] = {
    &orlek::RecognitionSwitches::refined,   &orlek::RecognitionSwitches::joints,
    &orlek::RecognitionSwitches::axes,      &orlek::RecognitionSwitches::parallels,
    &orlek::RecognitionSwitches::lengths,   &orlek::RecognitionSwitches::perpendicular,
    &orlek::RecognitionSwitches::collinear, &orlek::RecognitionSwitches::pointOnLine};

TEST_F(TunerWindowTest, CheckButtonsShowAndSetTheirSwitchOnly) {
    orlek::RecognitionSwitches switches;
    // Refined mode is off by default and the other switches are on, so turning axes off gives a
    // pattern that shows the third button reads this object and not the defaults.
    switches.axes = false;
    TunerWindow tuner(&owner, parameters, segmenter, &switches);
    const auto buttons = find<FX::FXCheckButton>(&tuner);
    ASSERT_EQ(buttons.size(), std::size(switchFields));

    std::vector<bool> shown;
    for (auto* button : buttons) {
        button->handle(button, FXSEL(FX::SEL_UPDATE, 0), nullptr);
        shown.push_back(button->getCheck() == TRUE);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, true, true, true, true}));

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const orlek::RecognitionSwitches before = switches;
        // Derived from the present state so that the click is a real change: refined goes from off
        // to on, joints from on to off.
        const bool wanted = !(switches.*switchFields[i]);
        // As a click does: the button changes and tells its target.
        buttons[i]->setCheck(wanted ? TRUE : FALSE, TRUE);
        EXPECT_EQ(switches.*switchFields[i], wanted);
        for (const auto field : switchFields) {
            if (field != switchFields[i]) {
                EXPECT_EQ(switches.*field, before.*field);
            }
        }
    }
}

}  // namespace
