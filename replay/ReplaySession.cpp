/*
 * Passes events in order to one controller on a canvas without a screen and gives its current
 * state as output: the SVG from a redraw, pictures from paintPicture, and JSON from its document.
 */
#include "replay/ReplaySession.h"

#include "document/DocumentFormat.h"
#include "interaction/LineTextEditing.h"
#include "picture/SvgPainter.h"
#include "stroke/TunerSettings.h"

namespace orlek {

ReplaySession::ReplaySession(int canvasWidth, int canvasHeight)
    : canvas_(canvasWidth, canvasHeight), controller_(canvas_) {}

void ReplaySession::play(const ControllerEvent& event) {
    applyEvent(controller_, event);
}

void ReplaySession::playAll(const std::vector<ControllerEvent>& events) {
    for (const ControllerEvent& event : events) play(event);
}

std::string ReplaySession::svg() {
    SvgPainter painter(canvas_.width(), canvas_.height());
    // The redraw must happen while the target is set. The target is cleared before returning
    // because the painter is a local object that ends with this call.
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
