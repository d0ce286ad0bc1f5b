#include "app/OrlekWindow.h"

#include <fxkeys.h>

#include <cmath>
#include <utility>

#include "app/LineTextDialog.h"
#include "app/ToolbarIcons.h"
#include "app/TunerWindow.h"
#include "document/DocumentFile.h"
#include "document/DocumentFormat.h"
#include "interaction/LineTextEditing.h"
#include "picture/Picture.h"
#include "replay/ReplaySession.h"
#include "replay/ScriptParser.h"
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

constexpr const char* documentPatterns = "Orlek drawings (*.orlek.json)\nAll files (*)";
// In this order: the chosen pattern gives the extension of a bare name.
constexpr const char* picturePatterns =
    "PNG pictures (*.png)\nPDF documents (*.pdf)\nSVG pictures (*.svg)";
constexpr const char* pictureExtensions[] = {".png", ".pdf", ".svg"};

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The document's name with another ending: house.orlek.json -> house.png.
std::string withExtension(const std::string& documentPath, const char* extension) {
    if (documentPath.empty()) return {};
    std::string stem = documentPath;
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
    if (pattern != nullptr) *pattern = dialog.getCurrentPattern();
    return dialog.getFilename().text();
}

bool mayReplace(FXWindow* owner, const std::string& path) {
    if (!FXStat::exists(path.c_str())) return true;
    return FXMessageBox::question(owner, MBOX_YES_NO, "Orlek", "%s already exists.\nReplace it?",
                                  orlek::fileNameOf(path).c_str()) == MBOX_CLICKED_YES;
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

    // Ctrl+O opens, Ctrl+S saves, Ctrl+Shift+S saves as, Ctrl+E exports.
    keys->addAccel(MKUINT(KEY_o, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_OPEN));
    keys->addAccel(MKUINT(KEY_s, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_SAVE));
    keys->addAccel(MKUINT(KEY_S, CONTROLMASK | SHIFTMASK), this, FXSEL(SEL_COMMAND, ID_SAVE_AS));
    keys->addAccel(MKUINT(KEY_s, CONTROLMASK | SHIFTMASK), this, FXSEL(SEL_COMMAND, ID_SAVE_AS));
    keys->addAccel(MKUINT(KEY_e, CONTROLMASK), this, FXSEL(SEL_COMMAND, ID_EXPORT));
}

OrlekWindow::~OrlekWindow() = default;

void OrlekWindow::create() {
    FXMainWindow::create();
    show();
}

long OrlekWindow::onCanvasPaint(FXObject*, FXSelector, void* ptr) {
    const FXRectangle& exposed = static_cast<const FXEvent*>(ptr)->rect;
    controller->repaintArea(
        {exposed.x, exposed.y, exposed.x + exposed.w - 1, exposed.y + exposed.h - 1});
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
    if (controller->pen().pressed()) journal(orlek::motionLine(canvasPoint(ptr)));
    controller->motion(canvasPoint(ptr));
    // A stroke grown past its limit says so while it is drawn.
    if (const std::string notice = controller->takeNotice(); !notice.empty()) tell(notice);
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
    if (auto text = askLineText(getApp(), editing.initialText())) {
        controller->setLineText(*text);
        // A script line cannot hold a line break; such a label is not journaled.
        if (text->find_first_of("\r\n") == std::string::npos) journal("text " + *text);
        commitJournal();
    }
    return 1;
}

long OrlekWindow::onCmdTune(FXObject*, FXSelector, void*) {
    TunerWindow tuner(this, controller->parameters(), controller->segmenter(),
                      &controller->switches());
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
    const orlek::RecognizerParameters& p = controller->parameters();
    const std::pair<const char*, float> sliders[] = {{"connection", p.connectionTolerance},
                                                     {"angle", p.angleTolerance},
                                                     {"split", p.splitTolerance},
                                                     {"merge", p.mergeTolerance}};
    for (const auto& [name, value] : sliders) {
        journal(std::string("tune ") + name + " " + std::to_string(std::lround(value)));
    }
    for (const orlek::SwitchSetting& setting : orlek::switchSettings) {
        const bool on = controller->switches().*(setting.field);
        journal("tune " + std::string(setting.name) + (on ? " 1" : " 0"));
    }
}

long OrlekWindow::onCmdUndo(FXObject*, FXSelector, void*) {
    journal("cmd undo");
    if (controller->undo()) showPenState();
    commitJournal();
    return 1;
}

long OrlekWindow::onCmdRedo(FXObject*, FXSelector, void*) {
    journal("cmd redo");
    if (controller->redo()) showPenState();
    commitJournal();
    return 1;
}

void OrlekWindow::journal(const std::string& line) {
    if (journalWriter) journalWriter->add(line);
}

void OrlekWindow::commitJournal() {
    if (journalWriter && !journalWriter->commit()) {
        statusbar->getStatusLine()->setNormalText(
            ("Cannot write the journal " + journalWriter->path().string()).c_str());
    }
    // A gesture or command the controller refused says why.
    if (const std::string notice = controller->takeNotice(); !notice.empty()) tell(notice);
}

std::string OrlekWindow::recoverLastSession(orlek::RecoveredJournal& recovered) {
    const std::filesystem::path folder = orlek::journalDirectory();
    const std::optional<std::filesystem::path> newest = orlek::latestJournal(folder);
    if (!newest) return "No journal to recover in " + folder.string();
    std::string error;
    std::optional<orlek::RecoveredJournal> found = orlek::recoverJournal(*newest, error);
    if (!found) return "Cannot recover: " + error;
    recovered = std::move(*found);
    if (recovered.base) {
        const std::string refused = controller->openDocumentText(*recovered.base);
        if (!refused.empty()) {
            recovered.base.reset();
            return "Cannot recover: the session's starting drawing is refused: " + refused;
        }
    }
    const orlek::ParseResult parsed = orlek::parseScript(recovered.script);
    {
        // Its trace lines were printed by the session that made them.
        orlek::TraceSilencer quiet;
        for (const orlek::ScriptEvent& event : parsed.script.events) {
            orlek::playScriptEvent(*controller, event);
        }
    }
    // What the session was told then is old news now.
    (void)controller->takeNotice();
    showPenState();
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
        if (controller->switches().refined) journal("tune refine 1");
        commitJournal();
    } else {
        news += (news.empty() ? "" : "; ") + ("no journal: " + error);
    }
    if (!news.empty()) statusbar->getStatusLine()->setNormalText(news.c_str());
}

long OrlekWindow::onCmdOpen(FXObject*, FXSelector, void*) {
    const std::string path =
        askFileName(this, "Open drawing", documentPatterns, SELECTFILE_EXISTING, documentPath);
    if (!path.empty()) openDocument(path);
    return 1;
}

long OrlekWindow::onCmdSave(FXObject* sender, FXSelector selector, void* ptr) {
    if (documentPath.empty()) return onCmdSaveAs(sender, selector, ptr);
    saveDocument(documentPath);
    return 1;
}

long OrlekWindow::onCmdSaveAs(FXObject*, FXSelector, void*) {
    std::string path =
        askFileName(this, "Save drawing", documentPatterns, SELECTFILE_ANY, documentPath);
    if (path.empty()) return 1;
    if (!endsWith(path, ".json")) path += orlek::documentExtension;
    if (path != documentPath && !mayReplace(this, path)) return 1;
    saveDocument(path);
    return 1;
}

long OrlekWindow::onCmdExport(FXObject*, FXSelector, void*) {
    FXint pattern = 0;
    std::string path = askFileName(this, "Export picture", picturePatterns, SELECTFILE_ANY,
                                   withExtension(documentPath, ".png"), &pattern);
    if (path.empty()) return 1;
    if (!orlek::pictureFormatFor(path)) {
        path += pictureExtensions[pattern >= 0 && pattern < 3 ? pattern : 0];
    }
    if (!mayReplace(this, path)) return 1;
    std::string error;
    const bool exported = orlek::exportPicture(
        path, canvas->getWidth(), canvas->getHeight(),
        [this](orlek::Painter& painter) { controller->paintPicture(painter); }, error);
    if (exported) {
        tell("Exported " + orlek::fileNameOf(path));
    } else {
        complain("Cannot export " + orlek::fileNameOf(path) + ": " + error);
    }
    return 1;
}

bool OrlekWindow::openDocument(const std::string& path) {
    orlek::Document document;
    const std::string problem = orlek::loadDocumentFile(path, document);
    if (!problem.empty()) {
        complain("Cannot open " + orlek::fileNameOf(path) + ": " + problem);
        return false;
    }
    controller->openDocument(document);
    showPenState();
    documentPath = path;
    tell("Opened " + orlek::fileNameOf(path));
    // The drawing is replaced whole: the journal starts again from it, with a
    // copy of the document, so recovery does not need the file itself.
    std::string error;
    auto restarted = orlek::JournalWriter::start(
        orlek::journalDirectory(), canvas->getWidth(), canvas->getHeight(),
        orlek::writeDocument(controller->document()), error);
    if (restarted) {
        journalWriter = std::move(restarted);
        commitJournal();
    }
    return true;
}

bool OrlekWindow::saveDocument(const std::string& path) {
    const std::string problem = orlek::saveDocumentFile(path, controller->document());
    if (!problem.empty()) {
        complain("Cannot save " + orlek::fileNameOf(path) + ": " + problem);
        return false;
    }
    documentPath = path;
    tell("Saved " + orlek::fileNameOf(path));
    return true;
}

void OrlekWindow::showPenState() {
    const orlek::PenState& pen = controller->pen();
    colorSwatch->setBackColor(FXRGB(pen.color.red, pen.color.green, pen.color.blue));
    for (int i = 0; i < widthCount; ++i) {
        widthButtons[i]->setBackColor(
            orlek::minPenWidth + i == pen.width ? widthHighlight : getApp()->getBaseColor());
    }
    const bool shown = controller->constraintsShown();
    if (shown) {
        showButton->disable();
        hideButton->enable();
    } else {
        showButton->enable();
        hideButton->disable();
    }
}

bool OrlekWindow::mayDiscardChanges() {
    return true;
}

void OrlekWindow::tell(const std::string& news) {
    statusbar->getStatusLine()->setNormalText(news.c_str());
}

void OrlekWindow::complain(const std::string& problem) {
    tell(problem);
    FXMessageBox::error(this, MBOX_OK, "Orlek", "%s", problem.c_str());
}
