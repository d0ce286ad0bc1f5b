/*
 * Shows recognizer settings as shutter sections and writes each change straight into records
 * shared with the caller. Sliders work through data targets bound to fields of the parameters; the
 * target stores the value, then sends SEL_CHANGED here, and onSliderChanged redraws the picture of
 * that section. Check buttons have no data target: onCmdSwitch writes the switch and onUpdSwitch
 * reads it back. Slider and switch ids are offsets into tunerSettings and switchSettings, so ids
 * and table rows must stay in step. The Recognizer section has a scratch canvas whose mouse events
 * go to the preview object.
 */
#include "app/TunerWindow.h"

#include "app/FoxPainter.h"
#include "stroke/TunerSettings.h"
#include "tuning/TolerancePictures.h"

using namespace FX;

// clang-format off
FXDEFMAP(TunerWindow) TunerWindowMap[] = {
    FXMAPFUNC(SEL_UPDATE, TunerWindow::ID_CONNECTION_CANVAS, TunerWindow::onConnectionPreview),
    FXMAPFUNC(SEL_UPDATE, TunerWindow::ID_ANGLE_CANVAS, TunerWindow::onAnglePreview),
    FXMAPFUNC(SEL_UPDATE, TunerWindow::ID_PREVIEW_CANVAS, TunerWindow::onPreviewUpdate),
    FXMAPFUNCS(SEL_CHANGED, TunerWindow::ID_SLIDER_FIRST, TunerWindow::ID_SLIDER_LAST, TunerWindow::onSliderChanged),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, TunerWindow::ID_PREVIEW_CANVAS, TunerWindow::onPreviewPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, TunerWindow::ID_PREVIEW_CANVAS, TunerWindow::onPreviewSegment),
    FXMAPFUNC(SEL_MOTION, TunerWindow::ID_PREVIEW_CANVAS, TunerWindow::onPreviewMotion),
    FXMAPFUNCS(SEL_COMMAND, TunerWindow::ID_SWITCH_FIRST, TunerWindow::ID_SWITCH_LAST, TunerWindow::onCmdSwitch),
    FXMAPFUNCS(SEL_UPDATE, TunerWindow::ID_SWITCH_FIRST, TunerWindow::ID_SWITCH_LAST, TunerWindow::onUpdSwitch),
};
// clang-format on

FXIMPLEMENT(TunerWindow, FXDialogBox, TunerWindowMap, ARRAYNUMBER(TunerWindowMap))

namespace {

// The Connection and Angle pictures sit in a box of fixed size, centred.
constexpr FXuint pictureBox =
    FRAME_RIDGE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_X | LAYOUT_CENTER_Y;
// These sizes count only because pictureBox carries the LAYOUT_FIX flags; previewBox fills the
// space it gets, and its caller passes 0 for both.
constexpr FXint pictureBoxWidth = 250;
constexpr FXint pictureBoxHeight = 290;
constexpr FXuint previewBox =
    FRAME_RIDGE | LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_CENTER_X | LAYOUT_CENTER_Y;

// One shutter section: a group box holding the question, the canvas and,
// below it, room for the sliders (the frame returned).
FXVerticalFrame* addSection(FXShutter* shutter, const FXString& title, FXuint boxOptions,
                            FXint boxWidth, FXint boxHeight, const FXString& question,
                            FXObject* target, FXSelector canvasId, FXCanvas*& canvas) {
    auto* item = new FXShutterItem(shutter, title, nullptr, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                                   0, 10, 10, 10, 10, 10, 10);
    auto* row = new FXHorizontalFrame(
        item->getContent(), LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0,
        0, 0, 4, 4, 4, 4, 4, 4);
    auto* box = new FXGroupBox(row, FXString::null, boxOptions, 0, 0, boxWidth, boxHeight, 4, 4, 4,
                               4, 4, 4);
    auto* column =
        new FXVerticalFrame(box, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    new FXLabel(column, question, nullptr, LAYOUT_CENTER_X, 0, 0, 0, 0, 2, 2, 2, 2);
    // The canvas is handed back through the reference argument, and its messages go to target
    // under canvasId. Widgets added later to the returned column are stacked below it.
    canvas = new FXCanvas(column, target, canvasId, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    return column;
}

// The section of switches: a question over one check button per switch.
FXVerticalFrame* addSwitchSection(FXShutter* shutter, const FXString& title,
                                  const FXString& question) {
    auto* item = new FXShutterItem(shutter, title, nullptr, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                                   0, 10, 10, 10, 10, 10, 10);
    auto* row = new FXHorizontalFrame(
        item->getContent(), LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0,
        0, 0, 4, 4, 4, 4, 4, 4);
    auto* box = new FXGroupBox(
        row, FXString::null,
        FRAME_RIDGE | LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0, 0, 0,
        4, 4, 4, 4, 4, 4);
    auto* column =
        new FXVerticalFrame(box, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    new FXLabel(column, question, nullptr, LAYOUT_CENTER_X, 0, 0, 0, 0, 2, 2, 2, 2);
    return column;
}

// The sliders of a section, in the table's order, each over the range its
// row gives.
void addSliders(FXComposite* parent, orlek::TunerSection section,
                const std::vector<std::unique_ptr<FXDataTarget>>& targets) {
    // Walks the whole table and skips other sections, because targets has one entry per table row:
    // i must index both. Numbering only the section's own sliders would bind them to the wrong
    // fields.
    for (std::size_t i = 0; i < std::size(orlek::tunerSettings); ++i) {
        const orlek::TunerSetting& setting = orlek::tunerSettings[i];
        if (setting.section != section) continue;
        auto* slider = new FXSlider(parent, targets[i].get(), FXDataTarget::ID_VALUE,
                                    SLIDER_INSIDE_BAR | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
        // No starting position is set: the slider asks its data target for the value during GUI
        // updates, so it also follows changes made elsewhere.
        slider->setRange(setting.lowest, setting.highest);
    }
}

}  // namespace

// Keeps pointers to the shared parameters and switches and passes the segmenter on by reference,
// so the caller's objects must outlive the window. Null is allowed for sharedSwitches only.
TunerWindow::TunerWindow(FXWindow* ownerWindow, orlek::RecognizerParameters& sharedParameters,
                         orlek::StrokeSegmenter& sharedSegmenter,
                         orlek::RecognitionSwitches* sharedSwitches)
    : FXDialogBox(ownerWindow, "Orlek - AI", DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE, 0, 0, 600,
                  500, 5, 5, 5, 5, 0, 0),
      parameters(&sharedParameters),
      switches(sharedSwitches),
      preview(std::make_unique<orlek::TunerPreview>(sharedSegmenter)) {
    // One data target per table row, made before any slider because addSliders takes its pointers
    // from this vector. Row 3, for example, reports as ID_SLIDER_FIRST + 3, which onSliderChanged
    // turns back into 3.
    for (std::size_t i = 0; i < std::size(orlek::tunerSettings); ++i) {
        sliderTargets.push_back(
            std::make_unique<FXDataTarget>(sharedParameters.*(orlek::tunerSettings[i].field), this,
                                           ID_SLIDER_FIRST + static_cast<FXSelector>(i)));
    }
    auto* outer =
        new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    auto* shutter = new FXShutter(outer, nullptr, 0, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

    auto* connection =
        addSection(shutter, "Connection", pictureBox, pictureBoxWidth, pictureBoxHeight,
                   "Kaj je zate se stik crt?", this, ID_CONNECTION_CANVAS, connectionCanvas);
    addSliders(connection, orlek::TunerSection::connection, sliderTargets);

    auto* angle =
        addSection(shutter, "Angle", pictureBox, pictureBoxWidth, pictureBoxHeight,
                   "Kaj je zate se navpicna/vodoravna crta?", this, ID_ANGLE_CANVAS, angleCanvas);
    addSliders(angle, orlek::TunerSection::angle, sliderTargets);

    auto* recognizer =
        addSection(shutter, "Recognizer", previewBox, 0, 0, "Set the recognizer parameters.", this,
                   ID_PREVIEW_CANVAS, previewCanvas);
    addSliders(recognizer, orlek::TunerSection::recognizer, sliderTargets);

    // Without a shared record the window edits one of its own, so switches is never null when
    // switchFor follows it.
    if (switches == nullptr) {
        ownSwitches = std::make_unique<orlek::RecognitionSwitches>();
        switches = ownSwitches.get();
    }
    auto* relations =
        addSwitchSection(shutter, "Relations", "What should the recognizer look for?");
    for (std::size_t i = 0; i < std::size(orlek::switchSettings); ++i) {
        // The label is passed with its length, so it needs no terminating null.
        const FXString label(orlek::switchSettings[i].label.data(),
                             static_cast<FXint>(orlek::switchSettings[i].label.size()));
        new FXCheckButton(relations, label, this, ID_SWITCH_FIRST + static_cast<FXint>(i));
    }

    new FXHorizontalSeparator(outer, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 10, 10, 10, 5);
    auto* buttons =
        new FXHorizontalFrame(outer, LAYOUT_FILL_X | LAYOUT_CENTER_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    // Sliders and switches have already written their values by now, so OK has nothing to apply
    // and only closes the dialog.
    new FXButton(buttons, "OK", nullptr, this, ID_ACCEPT, BUTTON_NORMAL | LAYOUT_RIGHT, 0, 0, 0, 0,
                 25, 25, 5, 5);
}

TunerWindow::~TunerWindow() = default;

// Reached from the canvas's update message and directly from onSliderChanged. It uses none of its
// arguments, which is why the slider's selector can be passed along unchanged. The picture is
// drawn from the current tolerance and canvas size each time.
long TunerWindow::onConnectionPreview(FXObject*, FXSelector, void*) {
    FXDCWindow dc(connectionCanvas);
    FoxPainter painter(dc);
    orlek::drawConnectionPicture(painter, connectionCanvas->getWidth(),
                                 connectionCanvas->getHeight(), parameters->connectionTolerance);
    return 1;
}

long TunerWindow::onAnglePreview(FXObject*, FXSelector, void*) {
    FXDCWindow dc(angleCanvas);
    FoxPainter painter(dc);
    orlek::drawAnglePicture(painter, angleCanvas->getWidth(), angleCanvas->getHeight(),
                            parameters->angleTolerance);
    return 1;
}

// The scratch canvas keeps what was drawn on it until the next press,
// release or Recognizer slider change.
long TunerWindow::onPreviewUpdate(FXObject*, FXSelector, void*) {
    // Reports the update as handled without drawing; a redraw here, as the two picture canvases
    // do, would disturb the strokes on each update.
    return 1;
}

long TunerWindow::onPreviewPress(FXObject*, FXSelector, void*) {
    FXDCWindow dc(previewCanvas);
    FoxPainter painter(dc);
    preview->press(painter, previewCanvas->getWidth(), previewCanvas->getHeight());
    return 1;
}

long TunerWindow::onPreviewMotion(FXObject*, FXSelector, void* ptr) {
    // Motion also arrives when no stroke is under way; those events are dropped before a drawing
    // context is opened.
    if (!preview->previewDrawing()) return 1;
    const auto* event = static_cast<const FXEvent*>(ptr);
    FXDCWindow dc(previewCanvas);
    FoxPainter painter(dc);
    // Passes the step since the previous event: a pointer going from (10, 10) to (14, 12) gives
    // those two points.
    preview->motion(painter, orlek::Point{event->last_x, event->last_y},
                    orlek::Point{event->win_x, event->win_y});
    return 1;
}

// Serves both the button release and a Recognizer slider change, so moving a slider segments again
// without a new stroke. Like the picture handlers it must not rely on its arguments, since ptr is
// a mouse event in one case and slider data in the other.
long TunerWindow::onPreviewSegment(FXObject*, FXSelector, void*) {
    FXDCWindow dc(previewCanvas);
    FoxPainter painter(dc);
    preview->segment(painter, previewCanvas->getWidth(), previewCanvas->getHeight());
    return 1;
}

// A slider moved: its section's picture shows the new value.
long TunerWindow::onSliderChanged(FXObject* sender, FXSelector selector, void* ptr) {
    // The map sends the whole range from ID_SLIDER_FIRST to ID_SLIDER_LAST here and the index is
    // used unchecked, so the range must not outgrow tunerSettings. The field already holds the new
    // value, because the data target stores it before forwarding the message.
    const auto index = static_cast<std::size_t>(FXSELID(selector) - ID_SLIDER_FIRST);
    switch (orlek::tunerSettings[index].section) {
        case orlek::TunerSection::connection:
            return onConnectionPreview(sender, selector, ptr);
        case orlek::TunerSection::angle:
            return onAnglePreview(sender, selector, ptr);
        case orlek::TunerSection::recognizer:
            return onPreviewSegment(sender, selector, ptr);
    }
    return 1;
}

// Finds the field behind a switch id, for both reading and writing: ID_SWITCH_FIRST + 2 gives the
// field named in row 2 of switchSettings. Ids outside the range give null, which both callers
// test.
bool* TunerWindow::switchFor(FXSelector selector) const {
    const FXint id = FXSELID(selector);
    if (id < ID_SWITCH_FIRST || id > ID_SWITCH_LAST) return nullptr;
    return &(switches->*(orlek::switchSettings[id - ID_SWITCH_FIRST].field));
}

// A check button sends its new state as the message's data.
long TunerWindow::onCmdSwitch(FXObject*, FXSelector selector, void* ptr) {
    if (bool* value = switchFor(selector)) *value = reinterpret_cast<FXuval>(ptr) != 0;
    return 1;
}

// The buttons show the record, whoever changed it.
long TunerWindow::onUpdSwitch(FXObject* sender, FXSelector selector, void*) {
    if (const bool* value = switchFor(selector)) {
        // ID_CHECK and ID_UNCHECK set the button's look without making it send a command, so this
        // doesn't loop back into onCmdSwitch.
        sender->handle(this, FXSEL(SEL_COMMAND, *value ? ID_CHECK : ID_UNCHECK), nullptr);
    }
    return 1;
}
