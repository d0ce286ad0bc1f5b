#include "interaction/ControllerEvent.h"

#include <sstream>

namespace orlek {

void applyEvent(SketchController& controller, const ControllerEvent& event) {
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
            controller.clearScreen();
            break;
        case ControllerEvent::showConstraints:
        case ControllerEvent::hideConstraints:
            controller.setConstraintsShown(event.kind == ControllerEvent::showConstraints);
            break;
        case ControllerEvent::color:
            controller.setPenColor(event.penColor);
            break;
        case ControllerEvent::width:
            controller.setPenWidth(event.penWidth);
            break;
        case ControllerEvent::repaint:
            controller.redraw();
            break;
        case ControllerEvent::label:
            controller.setLineText(event.text);
            break;
        case ControllerEvent::tune:
            controller.parameters().splitTolerance = event.split;
            controller.parameters().mergeTolerance = event.merge;
            controller.switches() = event.switches;
            break;
        case ControllerEvent::undo:
            controller.undo();
            break;
        case ControllerEvent::redo:
            controller.redo();
            break;
        case ControllerEvent::kindCount:
            break;
    }
}

std::string describeEvent(const ControllerEvent& event) {
    static const char* const names[] = {
        "left press", "right press", "left release", "right release", "motion",
        "clear",      "show",        "hide",         "colour",        "width",
        "repaint",    "label",       "tune",         "undo",          "redo"};
    std::ostringstream text;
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
            text << " " << int{event.penColor.red} << "," << int{event.penColor.green} << ","
                 << int{event.penColor.blue};
            break;
        case ControllerEvent::width:
            text << " " << event.penWidth;
            break;
        case ControllerEvent::label:
            text << " " << event.text.size() << " bytes";
            break;
        case ControllerEvent::tune:
            text << " split " << event.split << " merge " << event.merge
                 << (event.switches.refined ? " refined" : "")
                 << (event.switches.joints ? "" : " no-joints")
                 << (event.switches.axes ? "" : " no-axes")
                 << (event.switches.parallels ? "" : " no-parallels")
                 << (event.switches.lengths ? "" : " no-lengths");
            break;
        default:
            break;
    }
    return text.str();
}

}  // namespace orlek
