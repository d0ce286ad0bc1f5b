#pragma once

#include <string>

#include "graphics/LineColor.h"
#include "graphics/Point.h"
#include "interaction/SketchController.h"
#include "stroke/RecognitionSwitches.h"

namespace orlek {

// One thing the main window can do to the controller: a canvas event, a
// toolbar or palette command, a label from the line text dialog, or new
// tolerances and switches from the tuner. Long runs and fuzzers replay these
// exactly as the window's handlers would.
struct ControllerEvent {
    enum Kind {
        leftPress,
        rightPress,
        leftRelease,
        rightRelease,
        motion,
        clear,
        showConstraints,
        hideConstraints,
        color,
        width,
        repaint,
        label,
        tune,
        undo,
        redo,
        kindCount
    };

    Kind kind = repaint;
    Point point;         // canvas events
    int clickCount = 1;  // presses
    LineColor penColor;  // color
    int penWidth = 1;    // width, 1..5
    std::string text;    // label
    float split = 6.0f;  // tune: the Recognizer sliders (0..10, 0..5)
    float merge = 1.0f;
    RecognitionSwitches switches;  // tune: refined mode and the relation switches
};

// Delivers the event as the main window's handler for it would.
void applyEvent(SketchController& controller, const ControllerEvent& event);

// A readable form for reproducing a failing run.
std::string describeEvent(const ControllerEvent& event);

}  // namespace orlek
