#include "app/OrlekWindow.h"

#include "app/LineTextDialog.h"
#include "app/ToolbarIcons.h"
#include "interaction/LineTextEditing.h"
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
    controller->leftButtonPress(canvasPoint(ptr), clickCount(ptr));
    return 1;
}

long OrlekWindow::onCanvasLeftRelease(FXObject*, FXSelector, void* ptr) {
    keepGrabWhileHeld(canvas, ptr);
    controller->leftRelease(canvasPoint(ptr));
    return 1;
}

long OrlekWindow::onCanvasRightPress(FXObject*, FXSelector, void* ptr) {
    controller->rightButtonPress(canvasPoint(ptr), clickCount(ptr));
    return 1;
}

long OrlekWindow::onCanvasRightRelease(FXObject*, FXSelector, void* ptr) {
    keepGrabWhileHeld(canvas, ptr);
    controller->rightRelease(canvasPoint(ptr));
    return 1;
}

long OrlekWindow::onCanvasMiddleRelease(FXObject*, FXSelector, void* ptr) {
    keepGrabWhileHeld(canvas, ptr);
    return 1;
}

long OrlekWindow::onCanvasMotion(FXObject*, FXSelector, void* ptr) {
    controller->motion(canvasPoint(ptr));
    return 1;
}

long OrlekWindow::onCmdClear(FXObject*, FXSelector, void*) {
    controller->clearScreen();
    return 1;
}

long OrlekWindow::onCmdShowConstraints(FXObject*, FXSelector, void*) {
    if (!controller->constraintsShown()) {
        hideButton->enable();
        showButton->disable();
    }
    controller->setConstraintsShown(true);
    return 1;
}

long OrlekWindow::onCmdHideConstraints(FXObject*, FXSelector, void*) {
    if (controller->constraintsShown()) {
        showButton->enable();
        hideButton->disable();
    }
    controller->setConstraintsShown(false);
    return 1;
}

long OrlekWindow::onCmdSetColor(FXObject* sender, FXSelector, void*) {
    const FXColor color = static_cast<FXButton*>(sender)->getBackColor();
    colorSwatch->setBackColor(color);
    controller->setPenColor(orlek::LineColor(static_cast<std::uint8_t>(FXREDVAL(color)),
                                             static_cast<std::uint8_t>(FXGREENVAL(color)),
                                             static_cast<std::uint8_t>(FXBLUEVAL(color))));
    return 1;
}

long OrlekWindow::onCmdSetWidth(FXObject* sender, FXSelector, void*) {
    for (int i = 0; i < widthCount; ++i) {
        widthButtons[i]->setBackColor(getApp()->getBaseColor());
        if (widthButtons[i] == sender) {
            widthButtons[i]->setBackColor(widthHighlight);
            controller->setPenWidth(orlek::minPenWidth + i);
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
