#pragma once

#include "interaction/SketchController.h"

// The program's one sketch controller, reachable from the window's handlers.
// main() creates it after the main window and registers it here for the
// lifetime of the event loop.
orlek::SketchController& sketchController();

class SketchControllerRegistration {
  public:
    explicit SketchControllerRegistration(orlek::SketchController& controller);
    ~SketchControllerRegistration();
    SketchControllerRegistration(const SketchControllerRegistration&) = delete;
    SketchControllerRegistration& operator=(const SketchControllerRegistration&) = delete;
};
