#pragma once

#include <fx.h>

#include "stroke/StrokeSegmenter.h"
#include "tuning/RecognizerParameters.h"

// The modal tuner dialog: sliders bound to the shared tolerances and three
// preview canvases.
class TunerWindow : public FX::FXDialogBox {
    FXDECLARE(TunerWindow)

public:
    TunerWindow(FX::FXWindow* owner, orlek::RecognizerParameters& parameters,
                orlek::StrokeSegmenter& segmenter);

protected:
    TunerWindow() = default;

private:
    orlek::RecognizerParameters* parameters_ = nullptr;
    orlek::StrokeSegmenter* segmenter_ = nullptr;
};
