/*
 * Describes one input to the sketch controller as a plain value and replays it. A test fills in a
 * ControllerEvent, applyEvent() turns it into controller calls, and describeEvent() turns the same
 * value into text. The kind selects which of the other fields are read; the rest are ignored.
 * Commands that change how the drawing looks end in a redraw, while presses, releases, motion and
 * tuning reach the controller without one.
 */
#pragma once

#include <sstream>
#include <string>

#include "geometry/LineColor.h"
#include "geometry/Point.h"
#include "interaction/SketchController.h"

namespace orlek {

// One thing the main window can do to the controller: a canvas event, a
// toolbar or palette command, a label from the line text dialog, or new
// tolerances from the tuner's sliders. Long runs and fuzzers replay these
// exactly as the window's handlers would.
struct ControllerEvent {
    // describeEvent() indexes its names by these values, so a new kind needs its name at the same
    // position. kindCount must stay last to equal the number of real kinds, now 13.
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
        kindCount
    };

    // The default makes an untouched event a plain repaint.
    Kind kind = repaint;
    Point point;         // canvas events
    int clickCount = 1;  // presses
    LineColor penColor;  // color
    int penWidth = 1;    // width, 1..5
    std::string text;    // label
    float split = 6.0f;  // tune: the Recognizer sliders (0..10, 0..5)
    float merge = 1.0f;
};

inline void applyEvent(SketchController& controller, const ControllerEvent& event) {
    switch (event.kind) {
        case ControllerEvent::leftPress:
            controller.leftButtonPress(event.point, event.clickCount);
            break;
        case ControllerEvent::rightPress:
            controller.rightButtonPress(event.point, event.clickCount);
            break;
        case ControllerEvent::leftRelease:
            controller.leftRelease(event.point);
            break;
        case ControllerEvent::rightRelease:
            controller.rightRelease(event.point);
            break;
        case ControllerEvent::motion:
            controller.motion(event.point);
            break;
        case ControllerEvent::clear:
            controller.clearAll();
            controller.redraw();
            break;
        case ControllerEvent::showConstraints:
        case ControllerEvent::hideConstraints:
            // Both kinds share this branch; the comparison gives true for show and false for hide.
            controller.setConstraintsShown(event.kind == ControllerEvent::showConstraints);
            controller.redraw();
            break;
        case ControllerEvent::color:
            controller.setPenColor(event.penColor);
            controller.redraw();
            break;
        case ControllerEvent::width:
            controller.setPenWidth(event.penWidth);
            controller.redraw();
            break;
        case ControllerEvent::repaint:
            controller.redraw();
            break;
        // With no line selected the text is dropped, but the redraw still follows.
        case ControllerEvent::label:
            // The dialog labels the selected line and is then closed, which
            // exposes the canvas.
            if (Line* line = controller.selectedLine()) line->setLabel(event.text);
            controller.redraw();
            break;
        case ControllerEvent::tune:
            // The new tolerances go straight into the controller's parameters, and nothing is
            // redrawn.
            controller.parameters().splitTolerance = event.split;
            controller.parameters().mergeTolerance = event.merge;
            break;
        // Not an event; listed so that the switch names every enumerator.
        case ControllerEvent::kindCount:
            break;
    }
}

// A readable form for reproducing a failing run.
inline std::string describeEvent(const ControllerEvent& event) {
    static const char* const names[] = {
        "left press", "right press", "left release", "right release", "motion", "clear", "show",
        "hide",       "colour",      "width",        "repaint",       "label",  "tune"};
    std::ostringstream text;
    // The kind must be below kindCount, as it indexes the array directly.
    text << names[event.kind];
    switch (event.kind) {
        case ControllerEvent::leftPress:
        case ControllerEvent::rightPress:
            text << " " << event.point.x << "," << event.point.y << " x" << event.clickCount;
            break;
        case ControllerEvent::leftRelease:
        case ControllerEvent::rightRelease:
        case ControllerEvent::motion:
            text << " " << event.point.x << "," << event.point.y;
            break;
        case ControllerEvent::color:
            // int{} makes the channels print as numbers; a character-sized value would be streamed
            // as a character.
            text << " " << int{event.penColor.red} << "," << int{event.penColor.green} << ","
                 << int{event.penColor.blue};
            break;
        case ControllerEvent::width:
            text << " " << event.penWidth;
            break;
        case ControllerEvent::label:
            // Only the length is given, so repeating a run exactly needs the label's text from
            // elsewhere.
            text << " " << event.text.size() << " bytes";
            break;
        case ControllerEvent::tune:
            text << " split " << event.split << " merge " << event.merge;
            break;
        default:
            break;
    }
    return text.str();
}

}  // namespace orlek
