/*
 * Builds the main window and turns its toolkit messages into controller events. The drawing
 * handlers make an event and pass it to deliver, which notes it for the journal and applies it;
 * commitJournal then writes the journal once the gesture or command is complete. Opening or
 * recovering a document replaces the drawing whole and restarts the journal from it, so that the
 * two stay in step. Update handlers run in idle time and copy the state of the controller and the
 * document status to the widgets. startSession creates the journal writer, and without one the
 * window works on unjournaled.
 */
#include "app/OrlekWindow.h"

#include <fxkeys.h>

#include <cmath>
#include <utility>

#include "app/LineTextDialog.h"
#include "app/SessionDialog.h"
#include "app/ToolbarIcons.h"
#include "app/TunerWindow.h"
#include "document/DocumentFile.h"
#include "document/DocumentFormat.h"
#include "interaction/LineTextEditing.h"
#include "journal/Sessions.h"
#include "picture/Picture.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "support/TextWrapping.h"
#include "support/Trace.h"

using namespace FX;

// clang-format off
FXDEFMAP(OrlekWindow) OrlekWindowMap[] = {
    FXMAPFUNC(SEL_PAINT, OrlekWindow::ID_CANVAS, OrlekWindow::onCanvasPaint),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, OrlekWindow::ID_CANVAS, OrlekWindow::onCanvasLeftPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, OrlekWindow::ID_CANVAS, OrlekWindow::onCanvasLeftRelease),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, OrlekWindow::ID_CANVAS, OrlekWindow::onCanvasRightPress),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, OrlekWindow::ID_CANVAS, OrlekWindow::onCanvasRightRelease),
    FXMAPFUNC(SEL_MIDDLEBUTTONRELEASE, OrlekWindow::ID_CANVAS, OrlekWindow::onCanvasMiddleRelease),
    FXMAPFUNC(SEL_MOTION, OrlekWindow::ID_CANVAS, OrlekWindow::onCanvasMotion),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_CLEAR, OrlekWindow::onCmdClear),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_SHOW_CONSTRAINTS, OrlekWindow::onCmdShowConstraints),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_HIDE_CONSTRAINTS, OrlekWindow::onCmdHideConstraints),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_SET_COLOR, OrlekWindow::onCmdSetColor),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_SET_WIDTH, OrlekWindow::onCmdSetWidth),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_LINE_TEXT, OrlekWindow::onCmdLineText),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_TUNE, OrlekWindow::onCmdTune),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_UNDO, OrlekWindow::onCmdUndo),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_REDO, OrlekWindow::onCmdRedo),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_OPEN, OrlekWindow::onCmdOpen),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_SAVE, OrlekWindow::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_SAVE_AS, OrlekWindow::onCmdSaveAs),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_EXPORT, OrlekWindow::onCmdExport),
    FXMAPFUNC(SEL_UPDATE, OrlekWindow::ID_CANVAS, OrlekWindow::onUpdCanvas),
    FXMAPFUNC(SEL_UPDATE, OrlekWindow::ID_LINE_TEXT, OrlekWindow::onUpdLineText),
    FXMAPFUNC(SEL_UPDATE, OrlekWindow::ID_SHOW_CONSTRAINTS, OrlekWindow::onUpdShowConstraints),
    FXMAPFUNC(SEL_UPDATE, OrlekWindow::ID_HIDE_CONSTRAINTS, OrlekWindow::onUpdHideConstraints),
    FXMAPFUNC(SEL_UPDATE, OrlekWindow::ID_PEN_COLOR, OrlekWindow::onUpdPenColor),
    FXMAPFUNC(SEL_UPDATE, OrlekWindow::ID_SET_WIDTH, OrlekWindow::onUpdSetWidth),
    FXMAPFUNC(SEL_COMMAND, OrlekWindow::ID_RECOVER, OrlekWindow::onCmdRecover),
};
// clang-format on

FXIMPLEMENT(OrlekWindow, FXMainWindow, OrlekWindowMap, ARRAYNUMBER(OrlekWindowMap))

namespace {

// Background of the button for the pen's present width; the other width buttons get the
// application's base colour.
constexpr FXColor widthHighlight = FXRGB(127, 137, 147);

// Top and bottom pads of the width buttons, which centre bars of 1 to 5
// pixels in buttons of nearly the same height.
struct BarPads {
    FXint top;
    FXint bottom;
};
// Bar and pads together come to 9, 8, 9, 9 and 9 pixels: the second bar is 2 high and has pads of
// 4 and 2.
constexpr BarPads widthPads[OrlekWindow::widthCount] = {{4, 4}, {4, 2}, {3, 3}, {3, 2}, {2, 2}};

// Pixels of the widest bar, 40 x 5, all black; the icons only read them.
constexpr int barLength = 40;
// The number of widths doubles as the height of the tallest bar, which holds while the widths
// start at 1: 40 x 5 gives 200 pixels. A change to the smallest width or to the count must keep
// this large enough for the last icon.
constexpr std::size_t barPixelCount = barLength * OrlekWindow::widthCount;
// Filled at compile time and kept in static storage, so that the pointer handed to the icons stays
// valid for as long as they live.
constexpr std::array<FXColor, barPixelCount> barPixels = [] {
    std::array<FXColor, barPixelCount> pixels{};
    pixels.fill(FXRGB(0, 0, 0));
    return pixels;
}();

constexpr FXuint toolbarButton = BUTTON_TOOLBAR | FRAME_RAISED;

// The toolbar owns the separator and deletes it, so no pointer is kept.
void addSeparator(FXComposite* toolbar) {
    new FXVerticalSeparator(toolbar, SEPARATOR_GROOVE | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 0, 0);
}

// Takes the position relative to the window that got the event, here the canvas, and not the one
// relative to the screen.
orlek::Point canvasPoint(void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    return orlek::Point(event->win_x, event->win_y);
}

int clickCount(void* ptr) {
    return static_cast<const FXEvent*>(ptr)->click_count;
}

using orlek::commandEvent;
using orlek::ControllerEvent;

// The toolkit drops the pointer grab at every release, also while another
// button is still held; the gesture's own release would then go to whatever
// window is under the pointer and the gesture would never end.
void keepGrabWhileHeld(FXWindow* canvas, void* ptr) {
    // The middle button counts as well, which is why its release has a handler although its press
    // has none.
    const FXuint buttons = LEFTBUTTONMASK | MIDDLEBUTTONMASK | RIGHTBUTTONMASK;
    if (static_cast<const FXEvent*>(ptr)->state & buttons) canvas->grab();
}

// Each line is one entry of the file dialog's filter: a description with its wildcard in
// parentheses.
constexpr const char* documentPatterns = "Orlek drawings (*.orlek.json)\nAll files (*)";
// The export dialog's patterns, one a line, in the order of pictureFormats:
// the chosen pattern gives the extension of a bare name.
std::string picturePatterns() {
    std::string patterns;
    for (const orlek::PictureFormatRow& row : orlek::pictureFormats) {
        // The break goes before each row but the first, so the list does not end in an empty
        // pattern that would upset the match between pattern index and format.
        if (!patterns.empty()) patterns += '\n';
        patterns += row.pattern;
    }
    return patterns;
}

bool endsWith(const std::string& text, std::string_view suffix) {
    // The size is compared first: for a text shorter than the suffix the subtraction would wrap
    // round to a huge position and compare would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The document's name with another ending: house.orlek.json -> house.png.
std::string withExtension(const std::string& documentPath, const std::string& extension) {
    // A drawing without a file gives no name to derive from, and the empty result makes
    // askFileName open without a suggestion.
    if (documentPath.empty()) return {};
    std::string stem = documentPath;
    // The longer ending is tried first. With the order reversed, house.orlek.json would lose just
    // .json and become house.orlek.png. A name with neither ending is kept whole: plan.txt becomes
    // plan.txt.png.
    for (std::string_view ending : {std::string_view(".orlek.json"), std::string_view(".json")}) {
        if (endsWith(stem, ending)) {
            stem.resize(stem.size() - ending.size());
            break;
        }
    }
    return stem + extension;
}

// Asks for a file name; empty when the user cancels.
std::string askFileName(FXWindow* owner, const char* title, const char* patterns, FXuint selectMode,
                        const std::string& start, FXint* pattern = nullptr) {
    FXFileDialog dialog(owner, title);
    dialog.setSelectMode(selectMode);
    dialog.setPatternList(patterns);
    if (!start.empty()) dialog.setFilename(start.c_str());
    if (!dialog.execute(PLACEMENT_OWNER)) return {};
    // Written on acceptance alone, so after a cancel the caller's variable keeps the value it had.
    if (pattern != nullptr) *pattern = dialog.getCurrentPattern();
    return dialog.getFilename().text();
}

// True when the path is free or the user agrees to replace what is there; closing the box counts
// as a refusal. The callers ask this after they have completed the extension, so that the question
// is about the name that will be written.
bool mayReplace(FXWindow* owner, const std::string& path) {
    if (!FXStat::exists(path.c_str())) return true;
    return FXMessageBox::question(owner, MBOX_YES_NO, "Orlek", "%s already exists.\nReplace it?",
                                  orlek::fileNameOf(path).c_str()) == MBOX_CLICKED_YES;
}

}  // namespace

// Goes from the icons to the widgets that show them, then to the surface, the controller and the
// document status. No journal exists yet at the end: startSession makes it later, because a
// journal start records the canvas size, which the layout has to settle first.
OrlekWindow::OrlekWindow(FXApp* application)
    : FXMainWindow(application, "Orlek - Linemender", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600,
                   0, 0, 0, 0, 0, 0) {
    // The order must match the names bound to toolbarIcons below, as the two lists are joined by
    // position alone. Swapping two entries here would put the wrong picture on two buttons without
    // any error from the compiler.
    const unsigned char* const gifs[] = {toolbar_icons::clear_gif, toolbar_icons::show_gif,
                                         toolbar_icons::hide_gif,  toolbar_icons::tune_gif,
                                         toolbar_icons::text_gif,  toolbar_icons::quit_gif};
    for (std::size_t i = 0; i < toolbarIcons.size(); ++i) {
        // The window owns the icons, because a FOX button uses its icon without deleting it.
        toolbarIcons[i] = std::make_unique<FXGIFIcon>(application, gifs[i], FXRGB(192, 192, 192),
                                                      IMAGE_ALPHAGUESS);
    }
    auto& [clearIcon, showIcon, hideIcon, tuneIcon, textIcon, quitIcon] = toolbarIcons;

    // Widgets made with new from here on are owned by their parent widget, which deletes them. The
    // pointers kept in members are for access and must not be deleted.
    statusbar =
        new FXStatusBar(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X, 0, 0, 0, 0, 3, 3, 2, 2, 4, 0);
    contents =
        new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    toolbar = new FXHorizontalFrame(contents, LAYOUT_FILL_X, 0, 0, 0, 0, 5, 5, 5, 5, 4, 4);

    // The tabs split a button's text into caption, tooltip and status line help. The leading tab
    // leaves the caption empty, so that just the icon shows.
    new FXButton(toolbar, "\tClear screen\tClear screen.", clearIcon.get(), this, ID_CLEAR,
                 toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    addSeparator(toolbar);
    new FXButton(toolbar, "\tShow constraints\tShow constraints.", showIcon.get(), this,
                 ID_SHOW_CONSTRAINTS, toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXButton(toolbar, "\tHide constraints\tHide constraints.", hideIcon.get(), this,
                 ID_HIDE_CONSTRAINTS, toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    addSeparator(toolbar);
    new FXButton(toolbar, "\tTune parameters\tTune parameters", tuneIcon.get(), this, ID_TUNE,
                 toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    addSeparator(toolbar);
    new FXButton(toolbar, "\tEnter line text\tEnter line text", textIcon.get(), this, ID_LINE_TEXT,
                 toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    addSeparator(toolbar);
    new FXButton(toolbar, "\tQuit\tQuits orlek.", quitIcon.get(), application, FXApp::ID_QUIT,
                 toolbarButton | LAYOUT_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2);

    body = new FXHorizontalFrame(contents, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4,
                                 4);
    canvasFrame = new FXVerticalFrame(body, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                                      0, 10, 10, 10, 10, 4, 4);
    // The canvas sends its messages to this window under ID_CANVAS, the id by which the message
    // map finds the paint, mouse and update handlers.
    canvas = new FXCanvas(canvasFrame, this, ID_CANVAS,
                          FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // The width is only a hint: without LAYOUT_FIX_WIDTH the panel takes its contents' width.
    sidePanel =
        new FXVerticalFrame(body, FRAME_SUNKEN | LAYOUT_FILL_Y, 0, 0, 500, 0, 10, 10, 10, 10, 4, 4);

    auto* colorGroup =
        new FXGroupBox(sidePanel, "", FRAME_RIDGE | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    // The swatch shows the pen's colour (onUpdPenColor); it has no command.
    new FXButton(colorGroup, "\t\tSelected line color", nullptr, this, ID_PEN_COLOR,
                 LAYOUT_CENTER_X, 0, 0, 0, 0, 15, 15, 15, 15);
    auto* colorMatrix = new FXMatrix(colorGroup, 2, MATRIX_BY_COLUMNS | LAYOUT_CENTER_X, 0, 0, 0, 0,
                                     4, 4, 4, 4, 4, 4);
    // The palette buttons share one id, and the background colour is what tells them apart:
    // onCmdSetColor reads it back from the button that was pressed.
    for (const orlek::LineColor& color : orlek::penPalette) {
        auto* button = new FXButton(colorMatrix, "\t\tSet line color", nullptr, this, ID_SET_COLOR,
                                    0, 0, 0, 0, 0, 8, 8, 8, 8);
        button->setBackColor(FXRGB(color.red, color.green, color.blue));
    }

    auto* widthGroup =
        new FXGroupBox(sidePanel, "", FRAME_RIDGE | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    // Position i stands for the pen width minPenWidth + i in the icon, the button and the handlers
    // onCmdSetWidth and onUpdSetWidth, so all of them must change together.
    for (int i = 0; i < widthCount; ++i) {
        widthIcons[i] = std::make_unique<FXIcon>(application, barPixels.data(), 0, 0, barLength,
                                                 orlek::minPenWidth + i);
        widthButtons[i] =
            new FXButton(widthGroup, "\t\tSet line width", widthIcons[i].get(), this, ID_SET_WIDTH,
                         0, 0, 0, 0, 0, 0, 0, widthPads[i].top, widthPads[i].bottom);
    }

    // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo (with Shift held the
    // toolkit reports the capital letter).
    FXAccelTable* keys = getAccelTable();
    keys->addAccel(MKUINT(KEY_z, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_UNDO));
    keys->addAccel(MKUINT(KEY_Z, CONTROLMASK | SHIFTMASK), this, FXSEL(SEL_COMMAND, ID_REDO));
    keys->addAccel(MKUINT(KEY_z, CONTROLMASK | SHIFTMASK), this, FXSEL(SEL_COMMAND, ID_REDO));
    keys->addAccel(MKUINT(KEY_y, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_REDO));

    // The order matters: the controller is given the surface to draw on, and the document status
    // is given the controller's history.
    canvasSurface = std::make_unique<FoxCanvasSurface>(canvas);
    controller = std::make_unique<orlek::SketchController>(*canvasSurface);
    status = std::make_unique<orlek::DocumentStatus>(controller->history());
    // Kept so that onUpdCanvas can put the toolkit's own idle text back when there is no news to
    // show.
    idleStatus = statusbar->getStatusLine()->getNormalText();

    // Ctrl+O opens, Ctrl+S saves, Ctrl+Shift+S saves as, Ctrl+E exports.
    keys->addAccel(MKUINT(KEY_o, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_OPEN));
    keys->addAccel(MKUINT(KEY_s, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_SAVE));
    keys->addAccel(MKUINT(KEY_S, CONTROLMASK | SHIFTMASK), this, FXSEL(SEL_COMMAND, ID_SAVE_AS));
    keys->addAccel(MKUINT(KEY_s, CONTROLMASK | SHIFTMASK), this, FXSEL(SEL_COMMAND, ID_SAVE_AS));
    keys->addAccel(MKUINT(KEY_e, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_EXPORT));
    // Ctrl+R lists the earlier sessions with unsaved work to recover one.
    keys->addAccel(MKUINT(KEY_r, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_RECOVER));

    // The widgets take their first state from the update handlers too, so
    // that the first picture of the window already shows it.
    forceRefresh();
}

OrlekWindow::~OrlekWindow() = default;

void OrlekWindow::create() {
    // The windows must exist on the display server before show can put them on the screen.
    FXMainWindow::create();
    show();
}

long OrlekWindow::onCanvasPaint(FXObject*, FXSelector, void* ptr) {
    const FXRectangle& exposed = static_cast<const FXEvent*>(ptr)->rect;
    // The toolkit gives a corner and a size, while the controller takes the first and last pixel,
    // both included: x 10 with width 5 becomes 10 to 14. Without the - 1 the area would be one
    // pixel too large each way.
    controller->repaintArea(
        {exposed.x, exposed.y, exposed.x + exposed.w - 1, exposed.y + exposed.h - 1});
    return 1;
}

long OrlekWindow::onCanvasLeftPress(FXObject*, FXSelector, void* ptr) {
    // No commit here: the gesture has just begun, and the journal is written when the release ends
    // it.
    deliver(orlek::pressEvent(true, canvasPoint(ptr), clickCount(ptr)));
    return 1;
}

long OrlekWindow::onCanvasLeftRelease(FXObject*, FXSelector, void* ptr) {
    // The grab is taken back before anything else, so that work done for this release, such as a
    // repaint or a journal write, does not delay it while another button is held.
    keepGrabWhileHeld(canvas, ptr);
    deliver(orlek::releaseEvent(true, canvasPoint(ptr)));
    commitJournal();
    return 1;
}

long OrlekWindow::onCanvasRightPress(FXObject*, FXSelector, void* ptr) {
    deliver(orlek::pressEvent(false, canvasPoint(ptr), clickCount(ptr)));
    // A double click deletes at once: a gesture of its own.
    if (clickCount(ptr) == 2) commitJournal();
    return 1;
}

long OrlekWindow::onCanvasRightRelease(FXObject*, FXSelector, void* ptr) {
    keepGrabWhileHeld(canvas, ptr);
    deliver(orlek::releaseEvent(false, canvasPoint(ptr)));
    commitJournal();
    return 1;
}

// The middle button makes no controller event. Its release is handled just to take back the
// pointer grab for a left or right gesture still under way.
long OrlekWindow::onCanvasMiddleRelease(FXObject*, FXSelector, void* ptr) {
    keepGrabWhileHeld(canvas, ptr);
    return 1;
}

long OrlekWindow::onCanvasMotion(FXObject*, FXSelector, void* ptr) {
    // Motions reach the journal through deliver but are not committed one by one, which would mean
    // a write for each pointer step.
    deliver(orlek::motionEvent(canvasPoint(ptr)));
    // A stroke grown past its limit says so while it is drawn.
    if (const std::string notice = controller->takeNotice(); !notice.empty()) tell(notice);
    return 1;
}

long OrlekWindow::onCmdClear(FXObject*, FXSelector, void*) {
    // A command is complete in itself, so it is committed at once instead of waiting for a
    // release. The other command handlers follow the same pattern.
    deliver(commandEvent(ControllerEvent::Kind::clear));
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdShowConstraints(FXObject*, FXSelector, void*) {
    deliver(commandEvent(ControllerEvent::Kind::show));
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdHideConstraints(FXObject*, FXSelector, void*) {
    deliver(commandEvent(ControllerEvent::Kind::hide));
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdSetColor(FXObject* sender, FXSelector, void*) {
    // The sender is cast without a check, so ID_SET_COLOR may be sent by buttons but not, say,
    // bound to an accelerator key, whose sender would be another kind of object.
    const FXColor color = static_cast<FXButton*>(sender)->getBackColor();
    const orlek::LineColor pen(static_cast<std::uint8_t>(FXREDVAL(color)),
                               static_cast<std::uint8_t>(FXGREENVAL(color)),
                               static_cast<std::uint8_t>(FXBLUEVAL(color)));
    ControllerEvent event = commandEvent(ControllerEvent::Kind::setColor);
    event.color = pen;
    deliver(event);
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdSetWidth(FXObject* sender, FXSelector, void*) {
    for (int i = 0; i < widthCount; ++i) {
        // The width is found by the button's position: the third button has i = 2 and sets
        // minPenWidth + 2. A sender that is not in the array changes nothing.
        if (widthButtons[i] == sender) {
            ControllerEvent event = commandEvent(ControllerEvent::Kind::setWidth);
            event.width = static_cast<std::uint8_t>(orlek::minPenWidth + i);
            deliver(event);
            commitJournal();
        }
    }
    return 1;
}

long OrlekWindow::onCmdLineText(FXObject*, FXSelector, void*) {
    // Set up from the lines as they are before the dialog opens; it decides whether there is a
    // line to label and which text the field starts with.
    orlek::LineTextEditing editing(controller->drawing().lines());
    // The key or a stale click may come without a line to label.
    if (!editing.hasLine()) return 1;
    // A cancel gives no text and so neither an event nor a journal entry. An accepted empty text
    // is delivered like any other.
    if (auto text = askLineText(getApp(), editing.initialText())) {
        ControllerEvent event = commandEvent(ControllerEvent::Kind::text);
        event.text = std::move(*text);
        deliver(event);
        commitJournal();
    }
    return 1;
}

// The tuner is handed the controller's own parameters, segmenter and switches, so its settings do
// not pass through deliver as events. That is why they are written to the journal separately
// afterwards, however the dialog was closed.
long OrlekWindow::onCmdTune(FXObject*, FXSelector, void*) {
    TunerWindow tuner(this, controller->parameters(), controller->segmenter(),
                      &controller->switches());
    // Placed 80 pixels right of and below this window's corner, which leaves part of the window in
    // view.
    tuner.setX(getX() + 80);
    tuner.setY(getY() + 80);
    tuner.execute(PLACEMENT_DEFAULT);
    journalTunerState();
    commitJournal();
    return 1;
}

void OrlekWindow::journalTunerState() {
    // Strokes cannot be drawn while the tuner is open, so its settings as it
    // closes are all that later strokes see.
    if (journalWriter) {
        // Adds the settings as script lines, in the form a replay reads, and leaves the write to
        // the commitJournal call that follows in onCmdTune.
        journalWriter->addEvents(
            orlek::settingsScript(controller->parameters(), controller->switches()));
    }
}

long OrlekWindow::onCmdUndo(FXObject*, FXSelector, void*) {
    // An undo goes into the journal as an event of its own and takes nothing out of it, so a
    // replay draws the stroke and then undoes it, ending at the same drawing.
    deliver(commandEvent(ControllerEvent::Kind::undo));
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdRedo(FXObject*, FXSelector, void*) {
    deliver(commandEvent(ControllerEvent::Kind::redo));
    commitJournal();
    return 1;
}

// The single way for user events to reach both the journal and the controller. A handler that
// called the controller directly would leave a gap in the journal, and a later recovery would end
// at a different drawing. Lines added here wait for commitJournal.
void OrlekWindow::deliver(const ControllerEvent& event) {
    // The controller ignores motions between gestures; so does the journal.
    const bool ignored =
        event.kind == ControllerEvent::Kind::motion && !controller->pen().pressed();
    // The test for an ignored motion uses the pen's state from before the event, so it has to stay
    // ahead of applyEvent.
    if (journalWriter && !ignored) {
        // A script line cannot hold a label with a line break; such a label
        // is not journaled.
        if (const std::optional<std::string> line = orlek::formatEvent(event)) {
            journalWriter->add(*line);
        }
    }
    // Reached whether or not the event was journaled: a missing journal or an unprintable label
    // does not keep the user from working.
    orlek::applyEvent(*controller, event);
}

// Writes the lines added since the last commit and tells the user when writing fails or works
// again. Handlers call it after deliver, at the end of a gesture or command. Without a journal it
// does nothing.
void OrlekWindow::commitJournal() {
    if (!journalWriter) return;
    // A journal that ended when its drawing was replaced starts again from
    // the drawing as it is now, as soon as it can.
    if (journalWriter->suspended()) {
        // The new journal takes the present document as its base, which already includes the
        // gesture just applied. That is why this branch returns without a commit of its own. The
        // base counts as unsaved, since it has work that the file at that path may lack.
        const std::string problem = restartJournal(status->path(), true);
        tell(problem.empty() ? "The journal is written again: " + journalWriter->path().string()
                             : problem);
        return;
    }
    // Read before the commit, which may clear the failure. This way the recovery of the journal is
    // reported once, at the first commit that succeeds after a failed one.
    const bool wasFailing = !journalWriter->failure().empty();
    if (journalWriter->commit()) {
        if (wasFailing) tell("The journal is written again: " + journalWriter->path().string());
    } else {
        // Said again at every gesture while it fails: the work is not safe.
        tell("Cannot write the journal " + journalWriter->path().string() + ": " +
             journalWriter->failure() + "; the work since is not safe from a crash");
    }
    // A gesture or command the controller refused says why.
    if (const std::string notice = controller->takeNotice(); !notice.empty()) tell(notice);
}

orlek::JournalStart OrlekWindow::journalStart(const std::string& base, const std::string& origin,
                                              const std::string& settings, bool unsavedBase) const {
    // Records the canvas size at the time of the call, so the layout must be done before the first
    // journal is started.
    return {canvas->getWidth(), canvas->getHeight(), base, origin, settings, unsavedBase};
}

// Begins the journal anew from the whole present document and the present recognition settings.
// The result is empty on success, and also when there is no journal at all; otherwise it is a
// reason to show the user. The controller must already hold the new drawing when this is called.
std::string OrlekWindow::restartJournal(const std::string& origin, bool unsaved) {
    if (!journalWriter) return {};
    const std::string base = orlek::writeDocument(controller->document());
    const std::string settings =
        orlek::settingsScript(controller->parameters(), controller->switches());
    std::string error;
    if (journalWriter->restart(journalStart(base, origin, settings, unsaved), error)) return {};
    // Events of the new drawing must not land on the old one's journal.
    journalWriter->suspend("the drawing was replaced and its journal could not start: " + error);
    return "cannot journal this drawing (" + error + "): the work is not safe from a crash";
}

// Replaces the drawing with the work of another session and returns the text to show, for success
// and refusal alike. An empty id means the newest session on offer. The checks that can refuse
// come first and leave the present drawing and settings as they are; the callers ask about unsaved
// changes beforehand where there may be some.
std::string OrlekWindow::recoverSession(const std::string& session) {
    const std::filesystem::path folder = orlek::journalDirectory();
    // Empty when this session has no journal, in which case there is no running session to
    // exclude.
    const std::string own = journalWriter ? journalWriter->session() : std::string();
    std::string id = session;
    if (id.empty()) {
        const std::optional<orlek::SessionInfo> newest = orlek::newestOfferedSession(folder, own);
        if (!newest) return "No session with unsaved work to recover in " + folder.string();
        id = newest->id;
    }
    if (id == own) return "Cannot recover the session that is running";
    std::string error;
    // Held until this session's journal holds the work.
    std::unique_ptr<orlek::SessionClaim> claim = orlek::SessionClaim::take(folder, id, error);
    if (!claim) return "Cannot recover: " + error;
    std::optional<orlek::RecoveredJournal> recovered = claim->recover(error);
    if (!recovered) return "Cannot recover: " + error;
    // The journal names a starting drawing that could not be had. Replaying its events on an empty
    // canvas would give a wrong result, so the summary is returned and nothing is replaced.
    if (!recovered->baseName.empty() && !recovered->base) return recovered->summary;
    std::optional<orlek::Document> base;
    if (recovered->base) {
        // The base is read completely and the script parsed completely before the controller is
        // touched, so that a damaged session cannot leave a half-replaced drawing.
        orlek::DocumentReadResult read = orlek::readDocument(*recovered->base);
        if (!read.ok()) {
            return "Cannot recover: the session's starting drawing is refused: " + read.error;
        }
        base = std::move(read.document);
    }
    const orlek::ParseResult parsed = orlek::parseScript(recovered->script);
    if (!parsed.ok()) return "Cannot recover: " + parsed.error->message;

    // A journal sets every setting it depends on; one from before that did
    // not relied on the defaults.
    controller->parameters() = orlek::RecognizerParameters{};
    controller->switches() = orlek::RecognitionSwitches{};
    // Taken after the reset and before the replay, because the new journal holds the same script
    // and must start it from the same settings. Taken after the replay they would be the final
    // settings, and a second recovery could recognise the early strokes differently.
    const std::string settings =
        orlek::settingsScript(controller->parameters(), controller->switches());
    // A session that began without a drawing starts from an empty document.
    controller->openDocument(base.value_or(orlek::Document{}));
    {
        // Its trace lines were printed by the session that made them.
        orlek::TraceSilencer quiet;
        // The events go straight to the controller and not through deliver: this session's journal
        // still belongs to the old drawing here. The whole script is added below, once the journal
        // has been restarted.
        for (const orlek::ControllerEvent& event : parsed.script.events) {
            orlek::applyEvent(*controller, event);
        }
    }
    // What the session was told then is old news now.
    (void)controller->takeNotice();
    // Recovered work is in no file yet.
    status->noFile(true);

    std::string news = recovered->summary;
    if (!journalWriter) return news;
    // This session's journal starts where the recovered one ended.
    const std::string origin = recovered->savedTo.empty() ? recovered->opened : recovered->savedTo;
    // The recovered base and script are taken over as they are, not folded into one new document.
    // Should this session crash too, its journal leads to the same drawing again.
    if (journalWriter->restart(
            journalStart(recovered->base.value_or(""), origin, settings, recovered->unsavedBase),
            error)) {
        journalWriter->addEvents(recovered->script);
        if (journalWriter->commit()) {
            // Marked after the commit has succeeded and not before. Until then the old journal is
            // the one sure copy of the work, and the session must stay on offer if the new one
            // cannot be written.
            claim->markRecovered(journalWriter->session());
            return news;
        }
        error = journalWriter->failure();
    }
    // Reached when either the restart or the commit failed. Suspending stops new events from being
    // added to a journal that does not hold the recovered drawing.
    journalWriter->suspend("a recovered drawing could not be journaled: " + error);
    return news + "; cannot journal it (" + error + "); session " + id + " stays on offer";
}

// Starts the journal, then either recovers the requested session or points out one that waits. No
// value in recover means a normal start; an empty string asks for the newest session. What there
// is to tell is gathered into one line, as a second tell would replace the first.
void OrlekWindow::startSession(const std::optional<std::string>& recover) {
    // Settles the widgets' sizes now, because the journal start below records the canvas's width
    // and height.
    layout();
    const std::filesystem::path folder = orlek::journalDirectory();
    std::string error;
    std::string news;
    journalWriter = orlek::JournalWriter::start(
        folder,
        journalStart(
            "", "", orlek::settingsScript(controller->parameters(), controller->switches()), false),
        error);
    // Not fatal: the writer stays null, the program runs without a journal and the user is told
    // why.
    if (!journalWriter) news = "no journal: " + error;
    if (recover) {
        const std::string recovered = recoverSession(*recover);
        // The outcome of the recovery comes first and a journal problem after it, joined by a
        // semicolon, so that neither hides the other.
        news = news.empty() ? recovered : recovered + "; " + news;
    } else {
        const std::string own = journalWriter ? journalWriter->session() : std::string();
        // Old sessions are pruned on a normal start alone, so that a start asked to recover one
        // does not first clear sessions away. Pruning comes before the search, which then offers a
        // session that still exists.
        orlek::pruneSessions(folder, orlek::keptSessions, own);
        if (const auto waiting = orlek::newestOfferedSession(folder, own)) {
            const std::string offer =
                "A session with unsaved work (" + std::to_string(waiting->unsavedEvents) +
                (waiting->unsavedEvents == 1 ? " event" : " events") + ") can be recovered: Ctrl+R";
            news = news.empty() ? offer : offer + "; " + news;
        }
    }
    if (!news.empty()) tell(news);
}

long OrlekWindow::onCmdRecover(FXObject*, FXSelector, void*) {
    const std::filesystem::path folder = orlek::journalDirectory();
    const std::string own = journalWriter ? journalWriter->session() : std::string();
    std::vector<orlek::SessionInfo> offered;
    for (orlek::SessionInfo& session : orlek::listSessions(folder)) {
        // The running session is left out, since recoverSession would refuse it. The entries can
        // be moved because the loop runs over a list that is dropped afterwards.
        if (session.offered() && session.id != own) offered.push_back(std::move(session));
    }
    if (offered.empty()) {
        tell("No session with unsaved work to recover in " + folder.string());
        return 1;
    }
    const std::optional<SessionChoice> choice = askSession(this, offered);
    if (!choice) return 1;
    // The choice is an index into offered, so the list must stay unchanged and in the same order
    // from the dialog to here.
    const orlek::SessionInfo& chosen = offered[choice->index];
    if (choice->action == SessionChoice::Action::discard) {
        if (FXMessageBox::question(this, MBOX_YES_NO, "Orlek",
                                   "Discard the session's %zu unsaved events?\n"
                                   "It cannot be recovered afterwards.",
                                   chosen.unsavedEvents) != MBOX_CLICKED_YES) {
            return 1;
        }
        std::string error;
        // The session is claimed anew, as it may have been taken or removed while the dialogs were
        // open. Whichever of the two steps fails leaves its reason in error.
        auto claim = orlek::SessionClaim::take(folder, chosen.id, error);
        if (claim && claim->discard(error)) {
            tell("Discarded session " + chosen.id);
        } else {
            complain("Cannot discard session " + chosen.id, error);
        }
        return 1;
    }
    // Asked for recovery alone, since discarding a stored session leaves the present drawing
    // untouched.
    if (!mayDiscardChanges()) return 1;
    tell(recoverSession(chosen.id));
    return 1;
}

long OrlekWindow::onCmdOpen(FXObject*, FXSelector, void*) {
    // The question comes before the file dialog, so a user who wants to keep the changes is not
    // made to choose a file first.
    if (!mayDiscardChanges()) return 1;
    const std::string path =
        askFileName(this, "Open drawing", documentPatterns, SELECTFILE_EXISTING, status->path());
    if (!path.empty()) openDocument(path);
    return 1;
}

long OrlekWindow::onCmdSave(FXObject* sender, FXSelector selector, void* ptr) {
    // A drawing that has no file yet needs a name, so Save turns into Save As.
    if (status->path().empty()) return onCmdSaveAs(sender, selector, ptr);
    saveDocument(status->path());
    return 1;
}

long OrlekWindow::onCmdSaveAs(FXObject*, FXSelector, void*) {
    std::string path =
        askFileName(this, "Save drawing", documentPatterns, SELECTFILE_ANY, status->path());
    if (path.empty()) return 1;
    // Completed before the question about replacing, which must name the real target. A name such
    // as house.json is kept; a bare house gets the document extension.
    if (!endsWith(path, ".json")) path += orlek::documentExtension;
    // Saving to the drawing's own file needs no question, as replacing it is what the user asked
    // for.
    if (path != status->path() && !mayReplace(this, path)) return 1;
    saveDocument(path);
    return 1;
}

long OrlekWindow::onCmdExport(FXObject*, FXSelector, void*) {
    FXint pattern = 0;
    const std::string firstExtension(orlek::pictureFormats[0].extension);
    std::string path =
        askFileName(this, "Export picture", picturePatterns().c_str(), SELECTFILE_ANY,
                    withExtension(status->path(), firstExtension), &pattern);
    if (path.empty()) return 1;
    // An ending that names a known format wins over the pattern chosen in the dialog. Without one,
    // the pattern's position picks the format, and an index outside the table falls back to the
    // first row.
    if (!orlek::pictureFormatFor(path)) {
        const bool listed =
            pattern >= 0 && pattern < static_cast<FXint>(std::size(orlek::pictureFormats));
        path += orlek::pictureFormats[listed ? pattern : 0].extension;
    }
    if (!mayReplace(this, path)) return 1;
    std::string error;
    std::string notice;
    // The picture has the canvas's size, and the controller draws it through a painter supplied by
    // the export, so the window needs no knowledge of the formats.
    const bool exported = orlek::exportPicture(
        path, canvas->getWidth(), canvas->getHeight(),
        [this](orlek::Painter& painter) { controller->paintPicture(painter); }, error, &notice);
    if (exported) {
        tell("Exported " + orlek::fileNameOf(path) + (notice.empty() ? "" : ", " + notice));
    } else {
        complain("Cannot export " + orlek::fileNameOf(path), error);
    }
    return 1;
}

// Returns false, with the reason already shown, when the file cannot be loaded. It does not ask
// about unsaved changes: onCmdOpen does that first, and other callers must do so if there may be
// some.
bool OrlekWindow::openDocument(const std::string& path) {
    orlek::Document document;
    // Loaded into a local document, so that a file that fails halfway leaves the present drawing
    // alone.
    const std::string problem = orlek::loadDocumentFile(path, document);
    if (!problem.empty()) {
        complain("Cannot open " + orlek::fileNameOf(path), problem);
        return false;
    }
    // The controller takes the document before restartJournal runs, because that writes the
    // journal's base from the controller.
    controller->openDocument(document);
    status->fileHolds(path);
    // The drawing is replaced whole: the session's journal starts again from
    // it, with a copy of the document, so recovery does not need the file.
    const std::string unjournaled = restartJournal(path, false);
    tell("Opened " + orlek::fileNameOf(path) + (unjournaled.empty() ? "" : "; " + unjournaled));
    return true;
}

void OrlekWindow::saveDocument(const std::string& path) {
    const std::string problem = orlek::saveDocumentFile(path, controller->document());
    if (!problem.empty()) {
        // The drawing is still only here: offer another place at once, as
        // editors do for a write-protected file or a full disk.
        const std::string summary = "Cannot save " + orlek::fileNameOf(path);
        tell(summary);
        if (FXMessageBox::warning(
                this, MBOX_YES_NO, "Orlek", "%s",
                (boxText(summary, problem) + "\n\nSave it under another name?").c_str()) ==
            MBOX_CLICKED_YES) {
            // This leads back here with the new name, so a second failure offers another name
            // again. It ends when a save succeeds or the user declines or cancels.
            onCmdSaveAs(nullptr, 0, nullptr);
        }
        return;
    }
    // Set after the file has been written, never before: it is what makes the drawing count as
    // unmodified, and mayDiscardChanges relies on that.
    status->fileHolds(path);
    tell("Saved " + orlek::fileNameOf(path));
    // A session whose work is saved is not offered for recovery.
    if (journalWriter && !journalWriter->suspended() && !journalWriter->markSaved(path)) {
        commitJournal();
    }
}

// True when the present drawing may be replaced: it has no unsaved changes, they have just been
// saved, or the user gave them up. Callers must stop when it is false.
bool OrlekWindow::mayDiscardChanges() {
    if (!status->modified()) return true;
    const std::string name =
        status->path().empty() ? std::string("The drawing") : orlek::fileNameOf(status->path());
    const FXuint answer =
        FXMessageBox::warning(this, MBOX_SAVE_CANCEL_DONTSAVE, "Orlek",
                              "%s has unsaved changes.\nSave them first?", name.c_str());
    if (answer == MBOX_CLICKED_SAVE) {
        if (status->path().empty()) {
            onCmdSaveAs(nullptr, 0, nullptr);
        } else {
            saveDocument(status->path());
        }
        // Cancelled or failed, the changes are still unsaved: nothing is replaced.
        return !status->modified();
    }
    // The toolkit reports the Don't Save button as NO. Any other answer left at this point, such
    // as Cancel, keeps the drawing.
    return answer == MBOX_CLICKED_NO;
}

// The toolkit calls this in idle time, which keeps the title and status line in step with the
// document without each command having to update them.
long OrlekWindow::onUpdCanvas(FXObject*, FXSelector, void*) {
    const FXString wanted = status->title().c_str();
    // Compared first, because setting the same title over and over would cause needless work in
    // every idle round.
    if (getTitle() != wanted) setTitle(wanted);
    const std::string news = status->news();
    const FXString shown = news.empty() ? idleStatus : FXString(news.c_str());
    FXStatusLine* line = statusbar->getStatusLine();
    if (line->getNormalText() != shown) line->setNormalText(shown);
    return 1;
}

namespace {

// Sends the toolkit's own enable or disable command to the widget, so the update handlers work for
// any kind of sender without a cast.
void enableIf(FXObject* sender, FXObject* window, bool enabled) {
    sender->handle(window, FXSEL(SEL_COMMAND, enabled ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE),
                   nullptr);
}

}  // namespace

long OrlekWindow::onUpdLineText(FXObject* sender, FXSelector, void*) {
    // Follows the selection, while onCmdLineText checks for itself, since a command can arrive
    // before the button has been greyed.
    enableIf(sender, this, controller->hasSelectedLine());
    return 1;
}

long OrlekWindow::onUpdShowConstraints(FXObject* sender, FXSelector, void*) {
    // Show and Hide test the same flag in opposite senses, so one of the two is enabled at a time.
    enableIf(sender, this, !controller->constraintsShown());
    return 1;
}

long OrlekWindow::onUpdHideConstraints(FXObject* sender, FXSelector, void*) {
    enableIf(sender, this, controller->constraintsShown());
    return 1;
}

namespace {

// Only a change repaints: the handlers run whenever the window is idle.
void showBackColor(FXObject* sender, FXColor color) {
    auto* window = static_cast<FXWindow*>(sender);
    if (window->getBackColor() != color) window->setBackColor(color);
}

}  // namespace

long OrlekWindow::onUpdPenColor(FXObject* sender, FXSelector, void*) {
    // Read from the pen each time, so the swatch also follows colour changes that did not come
    // from a palette button, such as those of a replay.
    const orlek::LineColor& color = controller->pen().color;
    showBackColor(sender, FXRGB(color.red, color.green, color.blue));
    return 1;
}

// The button of the pen's width is highlighted, the others are plain.
long OrlekWindow::onUpdSetWidth(FXObject* sender, FXSelector, void*) {
    for (int i = 0; i < widthCount; ++i) {
        if (widthButtons[i] != sender) continue;
        // The same mapping as in onCmdSetWidth: position i is the width minPenWidth + i. A pen
        // width outside the row highlights no button.
        const bool chosen = orlek::minPenWidth + i == controller->pen().width;
        showBackColor(sender, chosen ? widthHighlight : getApp()->getBaseColor());
    }
    return 1;
}

// The status keeps the text for onUpdCanvas, and the line is also set directly so that the user
// sees it without waiting for the next idle round.
void OrlekWindow::tell(const std::string& news) {
    status->tell(news);
    statusbar->getStatusLine()->setNormalText(news.c_str());
}

std::string OrlekWindow::boxText(const std::string& summary, const std::string& detail) {
    // A message box is as wide as its longest line: a long reason would make
    // it wider than the window.
    constexpr std::size_t boxColumns = 64;
    // Summary and reason are wrapped separately, so that the blank line between them survives.
    return orlek::wrapText(summary, boxColumns) + "\n\n" + orlek::wrapText(detail, boxColumns);
}

void OrlekWindow::complain(const std::string& summary, const std::string& detail) {
    tell(summary);
    // The text goes in as an argument to %s, because a percent sign in a file name would otherwise
    // be read as a format. The status line keeps the summary after the box is closed.
    FXMessageBox::error(this, MBOX_OK, "Orlek", "%s", boxText(summary, detail).c_str());
}
