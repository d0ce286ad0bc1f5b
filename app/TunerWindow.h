#pragma once

#include <fx.h>

#include <iterator>
#include <memory>
#include <vector>

#include "stroke/RecognitionSwitches.h"
#include "stroke/RecognizerParameters.h"
#include "stroke/StrokeSegmenter.h"
#include "stroke/TunerSettings.h"
#include "tuning/TunerPreview.h"

// The modal tuner dialog: sliders bound to four of the shared tolerances,
// pictures of what the Connection and Angle tolerances mean, a scratch
// canvas whose stroke is cut with the current split and merge tolerances,
// and check buttons for the refined mode and each kind of relation.
// The sliders write straight into the shared record, so the main canvas
// uses the new values for its next stroke however the dialog is closed.
class TunerWindow : public FX::FXDialogBox {
    FXDECLARE(TunerWindow)

  public:
    // Neither the records nor the segmenter are owned; they outlive the
    // dialog. Without shared switches the check buttons work on a record of
    // the dialog's own, which nothing else reads.
    TunerWindow(FX::FXWindow* ownerWindow, orlek::RecognizerParameters& sharedParameters,
                orlek::StrokeSegmenter& sharedSegmenter,
                orlek::RecognitionSwitches* sharedSwitches = nullptr);
    ~TunerWindow() override;

    enum {
        ID_CONNECTION_CANVAS = FX::FXDialogBox::ID_LAST,
        ID_ANGLE_CANVAS,
        ID_PREVIEW_CANVAS,
        // One slider per row of tunerSettings, in its order.
        ID_SLIDER_FIRST,
        ID_SLIDER_LAST = ID_SLIDER_FIRST + std::size(orlek::tunerSettings) - 1,
        // One check button per row of switchSettings, in its order.
        ID_SWITCH_FIRST,
        ID_SWITCH_LAST = ID_SWITCH_FIRST + std::size(orlek::switchSettings) - 1,
        ID_LAST
    };

    long onConnectionPreview(FX::FXObject*, FX::FXSelector, void*);
    long onAnglePreview(FX::FXObject*, FX::FXSelector, void*);
    long onPreviewUpdate(FX::FXObject*, FX::FXSelector, void*);
    long onPreviewPress(FX::FXObject*, FX::FXSelector, void*);
    long onPreviewMotion(FX::FXObject*, FX::FXSelector, void*);
    long onPreviewSegment(FX::FXObject*, FX::FXSelector, void*);
    long onSliderChanged(FX::FXObject*, FX::FXSelector, void*);
    long onCmdSwitch(FX::FXObject*, FX::FXSelector, void*);
    long onUpdSwitch(FX::FXObject*, FX::FXSelector, void*);

  protected:
    TunerWindow() = default;

  private:
    // The switch a check button's message id stands for.
    bool* switchFor(FX::FXSelector selector) const;

    orlek::RecognizerParameters* parameters = nullptr;
    orlek::RecognitionSwitches* switches = nullptr;
    std::unique_ptr<orlek::RecognitionSwitches> ownSwitches;

    // Widgets belong to the dialog's widget tree.
    FX::FXCanvas* connectionCanvas = nullptr;
    FX::FXCanvas* angleCanvas = nullptr;
    FX::FXCanvas* previewCanvas = nullptr;
    // The scratch canvas's stroke, cut with the shared segmenter; absent only
    // in the toolkit's default-constructed instance.
    std::unique_ptr<orlek::TunerPreview> preview;
    // What each slider reads and writes, one per row of tunerSettings.
    std::vector<std::unique_ptr<FX::FXDataTarget>> sliderTargets;
};
