/*
 * Holds one plain pointer that a registration object sets and its destructor clears;
 * sketchController() may be called only in between.
 */
#include "app/SketchControllerAccess.h"

#include <cassert>

namespace {
orlek::SketchController* registered = nullptr;
}

orlek::SketchController& sketchController() {
    assert(registered != nullptr);
    return *registered;
}

SketchControllerRegistration::SketchControllerRegistration(orlek::SketchController& controller) {
    registered = &controller;
}

SketchControllerRegistration::~SketchControllerRegistration() {
    registered = nullptr;
}
