#include "replay/ReplaySession.h"

#include "document/DocumentFormat.h"
#include "interaction/LineTextEditing.h"
#include "picture/SvgPainter.h"
#include "tuning/TunerSettings.h"

namespace orlek {

ReplaySession::ReplaySession(int canvasWidth, int canvasHeight)
    : canvas_(canvasWidth, canvasHeight), controller_(canvas_, lineTextButton_) {}

void playScriptEvent(SketchController& controller, const ScriptEvent& event) {
    using Kind = ScriptEvent::Kind;
    const bool left = event.button == ScriptEvent::Button::left;
    switch (event.kind) {
        case Kind::press:
            if (left) {
                controller.leftButtonPress(event.point, event.clickCount);
            } else {
                controller.rightButtonPress(event.point, event.clickCount);
            }
            break;
        case Kind::release:
            if (left) {
                controller.leftRelease(event.point);
            } else {
                controller.rightRelease(event.point);
            }
            break;
        case Kind::motion:
            controller.motion(event.point);
            break;
        case Kind::clear:
            controller.clearScreen();
            break;
        case Kind::show:
            controller.setConstraintsShown(true);
            break;
        case Kind::hide:
            controller.setConstraintsShown(false);
            break;
        case Kind::setWidth:
            controller.setPenWidth(event.width);
            break;
        case Kind::setColor:
            controller.setPenColor(event.color);
            break;
        case Kind::tune:
            controller.switches().*(switchSettings[event.setting].field) = event.value != 0;
            break;
        case Kind::expose:
            controller.redraw();
            break;
        case Kind::undo:
            controller.undo();
            break;
        case Kind::redo:
            controller.redo();
            break;
        case Kind::text:
            // The dialog only opens for a selected line.
            if (LineTextEditing(controller.drawing().lines()).hasLine()) {
                controller.setLineText(event.text);
            }
            break;
        case Kind::slide:
            tunerSettings[event.setting].apply(controller.parameters(), event.value);
            break;
    }
}

void ReplaySession::play(const ScriptEvent& event) {
    playScriptEvent(controller_, event);
}

void ReplaySession::playAll(const std::vector<ScriptEvent>& events) {
    for (const ScriptEvent& event : events) play(event);
}

std::string ReplaySession::svg() {
    SvgPainter painter(canvas_.width(), canvas_.height());
    canvas_.setTarget(&painter);
    controller_.redraw();
    canvas_.setTarget(nullptr);
    return painter.document();
}

std::string ReplaySession::json() const {
    return writeDocument(controller_.document());
}

bool ReplaySession::picture(PictureFormat format, std::string& bytes, std::string& error,
                            PictureSize* size) {
    return renderPicture(
        format, canvas_.width(), canvas_.height(),
        [this](Painter& painter) { controller_.paintPicture(painter); }, bytes, error, size);
}

}  // namespace orlek
