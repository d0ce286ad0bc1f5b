// Placeholder until the tuner lands: an empty dialog with an OK button.
#include "tuning/TunerWindow.h"

// The null map with 0 entries means this class handles no messages itself; they all fall through
// to FXDialogBox.
FXIMPLEMENT(TunerWindow, FX::FXDialogBox, nullptr, 0)

TunerWindow::TunerWindow(FX::FXWindow* owner, orlek::RecognizerParameters& parameters,
                         orlek::StrokeSegmenter& segmenter)
    : FX::FXDialogBox(owner, "Orlek - AI", FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE,
                      0, 0, 600, 500, 5, 5, 5, 5, 0, 0),
      parameters_(&parameters),
      segmenter_(&segmenter) {
    // The parent window deletes its child widgets, so the button needs no delete here.
    new FX::FXButton(this, "OK", nullptr, this, FX::FXDialogBox::ID_ACCEPT,
                     FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 25, 25, 5, 5);
}
