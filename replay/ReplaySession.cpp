#include "replay/ReplaySession.h"

#include "document/DocumentFormat.h"
#include "interaction/LineTextEditing.h"
#include "picture/SvgPainter.h"
#include "tuning/TunerSettings.h"

namespace orlek {

ReplaySession::ReplaySession(int canvasWidth, int canvasHeight)
    : canvas_(canvasWidth, canvasHeight), controller_(canvas_, lineTextButton_) {}

void ReplaySession::play(const ScriptEvent& event) {
    using Kind = ScriptEvent::Kind;
    const bool left = event.button == ScriptEvent::Button::left;
    switch (event.kind) {
        case Kind::press:
            if (left) {
                controller_.leftButtonPress(event.point, event.clickCount);
            } else {
                controller_.rightButtonPress(event.point, event.clickCount);
            }
            break;
        case Kind::release:
            if (left) {
                controller_.leftRelease(event.point);
            } else {
                controller_.rightRelease(event.point);
            }
            break;
        case Kind::motion:
            controller_.motion(event.point);
            break;
        case Kind::clear:
            controller_.clearScreen();
            break;
        case Kind::show:
            controller_.setConstraintsShown(true);
            break;
        case Kind::hide:
            controller_.setConstraintsShown(false);
            break;
        case Kind::setWidth:
            controller_.setPenWidth(event.width);
            break;
        case Kind::setColor:
            controller_.setPenColor(event.color);
            break;
        case Kind::tune:
            controller_.switches().*(switchSettings[event.setting].field) = event.value != 0;
            break;
        case Kind::expose:
            controller_.redraw();
            break;
        case Kind::text:
            // The dialog only opens for a selected line.
            if (LineTextEditing(controller_.drawing().lines()).hasLine()) {
                controller_.setLineText(event.text);
            }
            break;
        case Kind::slide:
            tunerSettings[event.setting].apply(controller_.parameters(), event.value);
            break;
    }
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

bool ReplaySession::picture(PictureFormat format, std::string& bytes, std::string& error) {
    return renderPicture(
        format, canvas_.width(), canvas_.height(),
        [this](Painter& painter) { controller_.paintPicture(painter); }, bytes, error);
}

}  // namespace orlek
