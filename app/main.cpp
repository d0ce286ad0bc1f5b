#include <fx.h>

#include "app/FoxCanvasSurface.h"
#include "app/FoxCommandSwitch.h"
#include "app/OrlekWindow.h"
#include "app/SketchControllerAccess.h"
#include "interaction/SketchController.h"

int main(int argc, char* argv[]) {
    FX::FXApp application("Orlek", "");
    application.init(argc, argv);
    // The application owns and destroys the window.
    auto* window = new OrlekWindow(&application);

    FoxCanvasSurface canvas(window->drawingCanvas());
    FoxCommandSwitch lineTextCommand(window->lineTextCommand());
    orlek::SketchController controller(canvas, lineTextCommand);
    const SketchControllerRegistration registration(controller);

    application.create();
    application.run();
    return 0;
}
