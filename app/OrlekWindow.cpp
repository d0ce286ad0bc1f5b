#include "app/OrlekWindow.h"

#include <fxkeys.h>

#include "app/LineTextDialog.h"
#include "app/ToolbarIcons.h"
#include "interaction/LineTextEditing.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
#include "support/Trace.h"
#include "tuning/TunerWindow.h"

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
};
// clang-format on

FXIMPLEMENT(OrlekWindow, FXMainWindow, OrlekWindowMap, ARRAYNUMBER(OrlekWindowMap))

namespace {

constexpr FXColor widthHighlight = FXRGB(127, 137, 147);

// Top and bottom pads of the width buttons, which centre bars of 1 to 5
// pixels in buttons of nearly the same height.
struct BarPads {
    FXint top;
    FXint bottom;
};
constexpr BarPads widthPads[OrlekWindow::widthCount] = {{4, 4}, {4, 2}, {3, 3}, {3, 2}, {2, 2}};

// Pixels of the widest bar, 40 x 5, all black; the icons only read them.
constexpr int barLength = 40;
constexpr std::size_t barPixelCount = barLength * OrlekWindow::widthCount;
constexpr std::array<FXColor, barPixelCount> barPixels = [] {
    std::array<FXColor, barPixelCount> pixels{};
    pixels.fill(FXRGB(0, 0, 0));
    return pixels;
}();

constexpr FXuint toolbarButton = BUTTON_TOOLBAR | FRAME_RAISED;

void addSeparator(FXComposite* toolbar) {
    new FXVerticalSeparator(toolbar, SEPARATOR_GROOVE | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 0, 0);
}

orlek::Point canvasPoint(void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    return orlek::Point(event->win_x, event->win_y);
}

int clickCount(void* ptr) {
    return static_cast<const FXEvent*>(ptr)->click_count;
}

// The toolkit drops the pointer grab at every release, also while another
// button is still held; the gesture's own release would then go to whatever
// window is under the pointer and the gesture would never end.
void keepGrabWhileHeld(FXWindow* canvas, void* ptr) {
    const FXuint buttons = LEFTBUTTONMASK | MIDDLEBUTTONMASK | RIGHTBUTTONMASK;
    if (static_cast<const FXEvent*>(ptr)->state & buttons) canvas->grab();
}

}  // namespace

OrlekWindow::OrlekWindow(FXApp* application)
    : FXMainWindow(application, "Orlek - Linemender", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600,
                   0, 0, 0, 0, 0, 0) {
    const unsigned char* const gifs[] = {toolbar_icons::clear_gif, toolbar_icons::show_gif,
                                         toolbar_icons::hide_gif,  toolbar_icons::tune_gif,
                                         toolbar_icons::text_gif,  toolbar_icons::quit_gif};
    for (std::size_t i = 0; i < toolbarIcons.size(); ++i) {
        toolbarIcons[i] = std::make_unique<FXGIFIcon>(application, gifs[i], FXRGB(192, 192, 192),
                                                      IMAGE_ALPHAGUESS);
    }
    auto& [clearIcon, showIcon, hideIcon, tuneIcon, textIcon, quitIcon] = toolbarIcons;

    statusbar =
        new FXStatusBar(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X, 0, 0, 0, 0, 3, 3, 2, 2, 4, 0);
    contents =
        new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    toolbar = new FXHorizontalFrame(contents, LAYOUT_FILL_X, 0, 0, 0, 0, 5, 5, 5, 5, 4, 4);

    new FXButton(toolbar, "\tClear screen\tClear screen.", clearIcon.get(), this, ID_CLEAR,
                 toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    addSeparator(toolbar);
    showButton = new FXButton(toolbar, "\tShow constraints\tShow constraints.", showIcon.get(),
                              this, ID_SHOW_CONSTRAINTS, toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    hideButton = new FXButton(toolbar, "\tHide constraints\tHide constraints.", hideIcon.get(),
                              this, ID_HIDE_CONSTRAINTS, toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    // Constraints start shown.
    showButton->disable();
    addSeparator(toolbar);
    new FXButton(toolbar, "\tTune parameters\tTune parameters", tuneIcon.get(), this, ID_TUNE,
                 toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    addSeparator(toolbar);
    lineTextButton = new FXButton(toolbar, "\tEnter line text\tEnter line text", textIcon.get(),
                                  this, ID_LINE_TEXT, toolbarButton, 0, 0, 0, 0, 2, 2, 2, 2);
    // Enabled only while a line is selected.
    lineTextButton->disable();
    addSeparator(toolbar);
    new FXButton(toolbar, "\tQuit\tQuits orlek.", quitIcon.get(), application, FXApp::ID_QUIT,
                 toolbarButton | LAYOUT_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2);

    body = new FXHorizontalFrame(contents, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4,
                                 4);
    canvasFrame = new FXVerticalFrame(body, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                                      0, 10, 10, 10, 10, 4, 4);
    canvas = new FXCanvas(canvasFrame, this, ID_CANVAS,
                          FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // The width is only a hint: without LAYOUT_FIX_WIDTH the panel takes its contents' width.
    sidePanel =
        new FXVerticalFrame(body, FRAME_SUNKEN | LAYOUT_FILL_Y, 0, 0, 500, 0, 10, 10, 10, 10, 4, 4);

    auto* colorGroup =
        new FXGroupBox(sidePanel, "", FRAME_RIDGE | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    colorSwatch = new FXButton(colorGroup, "\t\tSelected line color", nullptr, nullptr, 0,
                               LAYOUT_CENTER_X, 0, 0, 0, 0, 15, 15, 15, 15);
    colorSwatch->setBackColor(FXRGB(0, 0, 0));
    auto* colorMatrix = new FXMatrix(colorGroup, 2, MATRIX_BY_COLUMNS | LAYOUT_CENTER_X, 0, 0, 0, 0,
                                     4, 4, 4, 4, 4, 4);
    for (const orlek::LineColor& color : orlek::penPalette) {
        auto* button = new FXButton(colorMatrix, "\t\tSet line color", nullptr, this, ID_SET_COLOR,
                                    0, 0, 0, 0, 0, 8, 8, 8, 8);
        button->setBackColor(FXRGB(color.red, color.green, color.blue));
    }

    auto* widthGroup =
        new FXGroupBox(sidePanel, "", FRAME_RIDGE | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    for (int i = 0; i < widthCount; ++i) {
        widthIcons[i] = std::make_unique<FXIcon>(application, barPixels.data(), 0, 0, barLength,
                                                 orlek::minPenWidth + i);
        widthButtons[i] =
            new FXButton(widthGroup, "\t\tSet line width", widthIcons[i].get(), this, ID_SET_WIDTH,
                         0, 0, 0, 0, 0, 0, 0, widthPads[i].top, widthPads[i].bottom);
    }
    // The pen starts 1 pixel wide.
    widthButtons[0]->setBackColor(widthHighlight);

    // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo (with Shift held the
    // toolkit reports the capital letter).
    FXAccelTable* keys = getAccelTable();
    keys->addAccel(MKUINT(KEY_z, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_UNDO));
    keys->addAccel(MKUINT(KEY_Z, CONTROLMASK | SHIFTMASK), this, FXSEL(SEL_COMMAND, ID_REDO));
    keys->addAccel(MKUINT(KEY_z, CONTROLMASK | SHIFTMASK), this, FXSEL(SEL_COMMAND, ID_REDO));
    keys->addAccel(MKUINT(KEY_y, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_REDO));

    canvasSurface = std::make_unique<FoxCanvasSurface>(canvas);
    lineTextSwitch = std::make_unique<FoxCommandSwitch>(lineTextButton);
    controller = std::make_unique<orlek::SketchController>(*canvasSurface, *lineTextSwitch);
}

OrlekWindow::~OrlekWindow() = default;

void OrlekWindow::create() {
    FXMainWindow::create();
    show();
}

long OrlekWindow::onCanvasPaint(FXObject*, FXSelector, void*) {
    controller->redraw();
    return 1;
}

long OrlekWindow::onCanvasLeftPress(FXObject*, FXSelector, void* ptr) {
    journal(orlek::pressLine(true, clickCount(ptr), canvasPoint(ptr)));
    controller->leftButtonPress(canvasPoint(ptr), clickCount(ptr));
    return 1;
}

long OrlekWindow::onCanvasLeftRelease(FXObject*, FXSelector, void* ptr) {
    keepGrabWhileHeld(canvas, ptr);
    journal(orlek::releaseLine(true, canvasPoint(ptr)));
    controller->leftRelease(canvasPoint(ptr));
    commitJournal();
    return 1;
}

long OrlekWindow::onCanvasRightPress(FXObject*, FXSelector, void* ptr) {
    journal(orlek::pressLine(false, clickCount(ptr), canvasPoint(ptr)));
    controller->rightButtonPress(canvasPoint(ptr), clickCount(ptr));
    // A double click deletes at once: a gesture of its own.
    if (clickCount(ptr) == 2) commitJournal();
    return 1;
}

long OrlekWindow::onCanvasRightRelease(FXObject*, FXSelector, void* ptr) {
    keepGrabWhileHeld(canvas, ptr);
    journal(orlek::releaseLine(false, canvasPoint(ptr)));
    controller->rightRelease(canvasPoint(ptr));
    commitJournal();
    return 1;
}

long OrlekWindow::onCanvasMiddleRelease(FXObject*, FXSelector, void* ptr) {
    keepGrabWhileHeld(canvas, ptr);
    return 1;
}

long OrlekWindow::onCanvasMotion(FXObject*, FXSelector, void* ptr) {
    // The controller ignores motions between gestures; so does the journal.
    if (controller->pen().pressed) journal(orlek::motionLine(canvasPoint(ptr)));
    controller->motion(canvasPoint(ptr));
    return 1;
}

long OrlekWindow::onCmdClear(FXObject*, FXSelector, void*) {
    journal("cmd clear");
    controller->clearScreen();
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdShowConstraints(FXObject*, FXSelector, void*) {
    if (!controller->constraintsShown()) {
        hideButton->enable();
        showButton->disable();
    }
    journal("cmd show");
    controller->setConstraintsShown(true);
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdHideConstraints(FXObject*, FXSelector, void*) {
    if (controller->constraintsShown()) {
        showButton->enable();
        hideButton->disable();
    }
    journal("cmd hide");
    controller->setConstraintsShown(false);
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdSetColor(FXObject* sender, FXSelector, void*) {
    const FXColor color = static_cast<FXButton*>(sender)->getBackColor();
    colorSwatch->setBackColor(color);
    const orlek::LineColor pen(static_cast<std::uint8_t>(FXREDVAL(color)),
                               static_cast<std::uint8_t>(FXGREENVAL(color)),
                               static_cast<std::uint8_t>(FXBLUEVAL(color)));
    journal("cmd color " + std::to_string(pen.red) + " " + std::to_string(pen.green) + " " +
            std::to_string(pen.blue));
    controller->setPenColor(pen);
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdSetWidth(FXObject* sender, FXSelector, void*) {
    for (int i = 0; i < widthCount; ++i) {
        widthButtons[i]->setBackColor(getApp()->getBaseColor());
        if (widthButtons[i] == sender) {
            widthButtons[i]->setBackColor(widthHighlight);
            journal("cmd width " + std::to_string(orlek::minPenWidth + i));
            controller->setPenWidth(orlek::minPenWidth + i);
            commitJournal();
        }
    }
    return 1;
}

long OrlekWindow::onCmdLineText(FXObject*, FXSelector, void*) {
    orlek::LineTextEditing editing(controller->drawing().lines());
    // The button can stay enabled after the selected line was deleted; with
    // no line to label there is nothing to ask.
    if (!editing.hasLine()) return 1;
    if (auto text = askLineText(getApp(), editing.initialText())) controller->setLineText(*text);
    return 1;
}

long OrlekWindow::onCmdTune(FXObject*, FXSelector, void*) {
    TunerWindow tuner(this, controller->parameters(), controller->segmenter(),
                      &controller->switches());
    tuner.setX(getX() + 80);
    tuner.setY(getY() + 80);
    tuner.execute(PLACEMENT_DEFAULT);
    return 1;
}

long OrlekWindow::onCmdUndo(FXObject*, FXSelector, void*) {
    journal("cmd undo");
    if (controller->undo()) showPen();
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdRedo(FXObject*, FXSelector, void*) {
    journal("cmd redo");
    if (controller->redo()) showPen();
    commitJournal();
    return 1;
}

void OrlekWindow::showPen() {
    const orlek::LineColor pen = controller->pen().color;
    colorSwatch->setBackColor(FXRGB(pen.red, pen.green, pen.blue));
    for (int i = 0; i < widthCount; ++i) {
        const bool current = orlek::minPenWidth + i == controller->pen().width;
        widthButtons[i]->setBackColor(current ? widthHighlight : getApp()->getBaseColor());
    }
}

void OrlekWindow::journal(const std::string& line) {
    if (journalWriter) journalWriter->add(line);
}

void OrlekWindow::commitJournal() {
    if (journalWriter && !journalWriter->commit()) {
        statusbar->getStatusLine()->setNormalText(
            ("Cannot write the journal " + journalWriter->path().string()).c_str());
    }
}

std::string OrlekWindow::recoverLastSession(orlek::RecoveredJournal& recovered) {
    const std::filesystem::path folder = orlek::journalDirectory();
    const std::optional<std::filesystem::path> newest = orlek::latestJournal(folder);
    if (!newest) return "No journal to recover in " + folder.string();
    std::string error;
    std::optional<orlek::RecoveredJournal> found = orlek::recoverJournal(*newest, error);
    if (!found) return "Cannot recover: " + error;
    recovered = std::move(*found);
    const orlek::ParseResult parsed = orlek::parseScript(recovered.script);
    {
        // Its trace lines were printed by the session that made them.
        orlek::TraceSilencer quiet;
        for (const orlek::ScriptEvent& event : parsed.script.events) {
            orlek::playScriptEvent(*controller, event);
        }
    }
    showPen();
    if (controller->constraintsShown()) {
        showButton->disable();
        hideButton->enable();
    } else {
        showButton->enable();
        hideButton->disable();
    }
    return recovered.summary;
}

void OrlekWindow::startSession(bool recover) {
    std::string news;
    orlek::RecoveredJournal recovered;
    if (recover) news = recoverLastSession(recovered);
    layout();
    std::string error;
    journalWriter =
        orlek::JournalWriter::start(orlek::journalDirectory(), canvas->getWidth(),
                                    canvas->getHeight(), recovered.base.value_or(""), error);
    if (journalWriter) {
        // The new journal starts where the recovered session ended.
        journalWriter->addEvents(recovered.script);
        commitJournal();
    } else {
        news += (news.empty() ? "" : "; ") + ("no journal: " + error);
    }
    if (!news.empty()) statusbar->getStatusLine()->setNormalText(news.c_str());
}
