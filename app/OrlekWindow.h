#pragma once

#include <fx.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/FoxCanvasSurface.h"
#include "graphics/PenPalette.h"
#include "interaction/DocumentStatus.h"
#include "interaction/SketchController.h"
#include "journal/Journal.h"
#include "replay/ScriptParser.h"

// The main window: toolbar, canvas, colour and width palettes, status bar.
// It keeps no drawing state; every canvas event and drawing command goes to
// its sketch controller, which lives as long as the window.
class OrlekWindow : public FX::FXMainWindow {
    FXDECLARE(OrlekWindow)

  public:
    static constexpr int widthCount = orlek::penWidthCount;

    explicit OrlekWindow(FX::FXApp* application);
    ~OrlekWindow() override;

    void create() override;

    // Journals the session from here on. With `recover`, first rebuilds the
    // drawing of an earlier session with unsaved work (the one with that id,
    // or the newest when it is empty) and says in the status bar what came
    // back; otherwise says there when such a session is waiting. Call once,
    // after create().
    void startSession(const std::optional<std::string>& recover);

    orlek::SketchController& sketchController() { return *controller; }

    // Opens a saved drawing in place of the current one; a file that cannot
    // be opened is reported and leaves the drawing as it was.
    bool openDocument(const std::string& path);

    enum {
        ID_CANVAS = FX::FXMainWindow::ID_LAST,
        ID_TUNE,
        ID_CLEAR,
        ID_SHOW_CONSTRAINTS,
        ID_HIDE_CONSTRAINTS,
        ID_SET_COLOR,
        ID_SET_WIDTH,
        ID_LINE_TEXT,
        ID_UNDO,
        ID_REDO,
        ID_OPEN,
        ID_SAVE,
        ID_SAVE_AS,
        ID_EXPORT,
        ID_RECOVER,
        ID_PEN_COLOR,
        ID_LAST
    };

    long onCanvasPaint(FX::FXObject*, FX::FXSelector, void*);
    long onCanvasLeftPress(FX::FXObject*, FX::FXSelector, void*);
    long onCanvasLeftRelease(FX::FXObject*, FX::FXSelector, void*);
    long onCanvasRightPress(FX::FXObject*, FX::FXSelector, void*);
    long onCanvasRightRelease(FX::FXObject*, FX::FXSelector, void*);
    long onCanvasMiddleRelease(FX::FXObject*, FX::FXSelector, void*);
    long onCanvasMotion(FX::FXObject*, FX::FXSelector, void*);
    long onCmdClear(FX::FXObject*, FX::FXSelector, void*);
    long onCmdShowConstraints(FX::FXObject*, FX::FXSelector, void*);
    long onCmdHideConstraints(FX::FXObject*, FX::FXSelector, void*);
    long onCmdSetColor(FX::FXObject*, FX::FXSelector, void*);
    long onCmdSetWidth(FX::FXObject*, FX::FXSelector, void*);
    long onCmdLineText(FX::FXObject*, FX::FXSelector, void*);
    long onCmdTune(FX::FXObject*, FX::FXSelector, void*);
    long onCmdUndo(FX::FXObject*, FX::FXSelector, void*);
    long onCmdRedo(FX::FXObject*, FX::FXSelector, void*);
    long onCmdOpen(FX::FXObject*, FX::FXSelector, void*);
    long onCmdSave(FX::FXObject*, FX::FXSelector, void*);
    long onCmdSaveAs(FX::FXObject*, FX::FXSelector, void*);
    long onCmdExport(FX::FXObject*, FX::FXSelector, void*);
    // Title, status bar, commands, swatch and width highlight follow the
    // state whenever the toolkit updates the window, so no path that changes
    // the state can forget them. Nothing else sets them.
    long onUpdCanvas(FX::FXObject*, FX::FXSelector, void*);
    long onUpdLineText(FX::FXObject*, FX::FXSelector, void*);
    long onUpdShowConstraints(FX::FXObject*, FX::FXSelector, void*);
    long onUpdHideConstraints(FX::FXObject*, FX::FXSelector, void*);
    long onUpdPenColor(FX::FXObject*, FX::FXSelector, void*);
    long onUpdSetWidth(FX::FXObject*, FX::FXSelector, void*);
    long onCmdRecover(FX::FXObject*, FX::FXSelector, void*);

  protected:
    OrlekWindow() = default;

  private:
    // Journals the event, as the replay tool reads it, and plays it: the one
    // way a handler reaches the controller. commitJournal writes the lines
    // kept so far (at the end of every gesture and command).
    void deliver(const orlek::ControllerEvent& event);
    void commitJournal();
    // The tuner's sliders and switches as script lines.
    void journalTunerState();
    // Replaces the drawing with an earlier session's (the newest offered when
    // `session` is empty), whose work then goes on in this session's
    // journal; what came back, for the status bar.
    std::string recoverSession(const std::string& session);
    // What this session's journal starts from when the drawing is replaced
    // by `base` (empty: an empty drawing), with the settings now in force.
    orlek::JournalStart journalStart(const std::string& base, const std::string& origin,
                                     const std::string& settings, bool unsavedBase) const;
    // Starts the journal again from the drawing as it is now. On failure the
    // journal ends where it was (it recovers to the drawing as it was there)
    // and the problem is returned for the status bar; empty on success.
    // `unsaved`: the drawing is not what was opened from `origin`.
    std::string restartJournal(const std::string& origin, bool unsaved);
    // Saves the drawing; when that fails, says why and offers another name.
    void saveDocument(const std::string& path);
    // Before anything replaces the drawing: true when there are no unsaved
    // changes, or the user saved them or chose to discard them.
    bool mayDiscardChanges();
    // Says what happened in the status bar.
    void tell(const std::string& news);
    // Says what went wrong: `summary` (one line) in the status bar, and in a
    // message box with the `detail` wrapped below it.
    void complain(const std::string& summary, const std::string& detail);
    // A message box's text: the summary, then the detail wrapped below it.
    static std::string boxText(const std::string& summary, const std::string& detail);

    // Widgets; the toolkit destroys them with the window.
    FX::FXVerticalFrame* contents = nullptr;
    FX::FXHorizontalFrame* body = nullptr;
    FX::FXStatusBar* statusbar = nullptr;
    FX::FXHorizontalFrame* toolbar = nullptr;
    FX::FXVerticalFrame* canvasFrame = nullptr;
    FX::FXVerticalFrame* sidePanel = nullptr;
    std::array<FX::FXButton*, widthCount> widthButtons{};
    FX::FXCanvas* canvas = nullptr;
    // What the status bar shows when there is no news.
    FX::FXString idleStatus;

    // Icons are not owned by the buttons that show them.
    std::array<std::unique_ptr<FX::FXIcon>, 6> toolbarIcons;
    std::array<std::unique_ptr<FX::FXIcon>, widthCount> widthIcons;
    // The controller and its views of the widgets above, made once they exist.
    std::unique_ptr<FoxCanvasSurface> canvasSurface;
    std::unique_ptr<orlek::SketchController> controller;
    // The file, unsaved changes and the news; reads the controller's history.
    std::unique_ptr<orlek::DocumentStatus> status;
    // nullptr when no journal could be started (the status bar says why).
    std::unique_ptr<orlek::JournalWriter> journalWriter;
};
