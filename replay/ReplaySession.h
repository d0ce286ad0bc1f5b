#pragma once

#include <string>
#include <vector>

#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "picture/Picture.h"
#include "replay/ScriptParser.h"

namespace orlek {

// Plays script events through the same sketch controller the program uses,
// as the main window's handlers would deliver them, on a canvas without a
// screen. Like a fresh start of the program, a session numbers its objects
// from 1.
class ReplaySession {
  public:
    ReplaySession(int canvasWidth, int canvasHeight);
    explicit ReplaySession(const Script& script)
        : ReplaySession(script.canvasWidth, script.canvasHeight) {}

    void play(const ControllerEvent& event);
    void playAll(const std::vector<ControllerEvent>& events);

    // The drawing as a full repaint shows it, as an SVG document.
    std::string svg();
    // The drawing as a document.
    std::string json() const;
    // The drawing as a picture shows it (no grab squares); `size`, when
    // given, says what the picture came to (a PNG may be scaled down).
    bool picture(PictureFormat format, std::string& bytes, std::string& error,
                 PictureSize* size = nullptr);

    SketchController& controller() { return controller_; }

  private:
    HeadlessCanvas canvas_;
    SketchController controller_;
};

}  // namespace orlek
