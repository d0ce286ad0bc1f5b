#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "document/Document.h"
#include "geometry/Constraint.h"
#include "geometry/Drawing.h"
#include "geometry/Line.h"
#include "history/UndoHistory.h"
#include "interaction/CanvasRepainter.h"
#include "interaction/CanvasSurface.h"
#include "interaction/PenState.h"
#include "scene/Scene.h"
#include "stroke/RecognizerParameters.h"
#include "stroke/Stroke.h"
#include "stroke/StrokeLimits.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Refusal.h"

namespace orlek {

// Turns canvas mouse events into drawing, selection, dragging and deletion,
// and says when the canvas is repainted (its CanvasRepainter says how). Owns
// the drawing, the tolerances, the segmenter, the scene and the repainter.
// Knows the toolkit only through the canvas it is given; what the toolkit
// shows of commands (enabled, checked) it reads from the queries below.
class SketchController {
  public:
    explicit SketchController(CanvasSurface& canvas);
    ~SketchController();
    SketchController(const SketchController&) = delete;
    SketchController& operator=(const SketchController&) = delete;

    // Canvas events, with the pointer position in canvas pixels.
    void leftPress(Point point);
    void leftDoubleClick(Point point);
    void leftRelease(Point point);
    void rightPress(Point point);
    void rightDoubleClick(Point point);
    void rightRelease(Point point);
    void motion(Point point);
    // A press as the toolkit reports it: click count 2 is a double click,
    // every other count a plain press.
    void leftButtonPress(Point point, int clickCount);
    void rightButtonPress(Point point, int clickCount);

    // Commands of the toolbar, the palettes and the line text dialog. Each
    // repaints the canvas itself.

    // The full repaint: white background, markers when shown, then lines.
    // Restyles the selected line with the pen.
    void redraw();
    // An expose of part of the canvas: repaints the area, clipped to it, and
    // whatever else changed; the whole canvas when it cannot keep pixels.
    void repaintArea(const PixelBox& area);
    // Clear screen: empties the drawing; pen and marker visibility stay.
    void clearScreen();
    // Show/Hide constraints.
    void setConstraintsShown(bool shown);
    // Colour and width of the pen, which the selected line takes too.
    void setPenColor(LineColor color);
    void setPenWidth(int width);
    // Enter line text: labels the selected line; without one only repaints.
    void setLineText(std::string_view text);

    // The drawing, the pen and the canvas size as a document.
    Document document() const;
    // Replaces the drawing with the document's, serial counter, pen and
    // markers included, and repaints. A gesture in progress is cut short as
    // Clear screen cuts it. The document must be sound (readDocument's).
    void openDocument(const Document& document);
    // Reads a saved drawing and opens it. A refused text leaves the drawing
    // as it was; the result is then the reader's message, otherwise empty.
    std::string openDocumentText(std::string_view text);
    // The drawing as a picture of it shows it: the full repaint without the
    // selected line's grab squares.
    void paintPicture(Painter& painter);
    bool constraintsShown() const { return showConstraints_; }

    // What the user should be told after the last events, or empty: a
    // gesture refused (too costly, out of memory, out of serial ids) and why.
    // Taking it empties it. The window shows it in its status bar after each
    // event, the replay tool on standard error. Every public call here is an
    // event: one that cannot be finished leaves the drawing, its serial
    // counter and the undo history as they were before its gesture, ends the
    // gesture, repaints and leaves a notice, and never throws.
    std::string takeNotice();
    // What one stroke may cost (stroke/StrokeLimits.h); for the next stroke.
    void setStrokeLimits(const StrokeLimits& limits);
    const StrokeLimits& strokeLimits() const { return limits_; }

    // Takes back the last step of the drawing, or does again the last one
    // taken back, and repaints; nothing during a gesture or when there is no
    // such step. A selected line brings back the pen it was drawn with, so
    // that the repaint keeps its style.
    bool undo();
    bool redo();
    UndoHistory& history() { return history_; }

    // The first selected line in drawing order, or nullptr.
    Line* selectedLine() const;
    // Whether a line is selected, without walking the drawing.
    bool hasSelectedLine() const { return drawing_.hasSelectedLine(); }

    const PenState& pen() const { return pen_; }
    // The stroke being drawn, or nullptr outside a left-button gesture.
    const Stroke* stroke() const { return stroke_.get(); }
    RecognizerParameters& parameters() { return *parameters_; }
    // Refined mode and the kinds of relation looked for; the tuner and the
    // command line set them, the next stroke reads them.
    RecognitionSwitches& switches() { return *switches_; }
    StrokeSegmenter& segmenter() { return *segmenter_; }
    Scene& scene() { return *scene_; }
    const Drawing& drawing() const { return drawing_; }

  private:
    // Runs one event's work; a Refusal or an allocation failure puts back the
    // drawing as the history last recorded it (see takeNotice).
    template <class Action>
    void guarded(Action&& action);
    void putBack(const char* message) noexcept;
    // Adds the state's lines and constraints to the (empty) drawing and
    // takes its serial counter.
    void fillDrawing(const DrawingState& state);
    // The full repaint, within an event.
    void paintWhole();
    // Gives the selected line the pen's colour and width (the repaint's
    // first step).
    void restyleSelected();
    // Repaints only what changed since the last repaint, when the canvas
    // keeps its pixels; otherwise the whole canvas.
    void repaintChanged();
    // A drag step: from the backdrop where the repainter can, otherwise as
    // repaintChanged.
    void repaintDragStep();
    void drawStrokePiece();
    void startGesture(PenState::Mode mode, Point point);
    // Ends the gesture; the release position becomes the current point.
    void endGesture(Point point);
    // The first line of the drawing within hit range of point, or nullptr.
    Line* firstLineNear(Point point) const;
    // The pen width as a line stores it.
    std::uint8_t lineWidth() const;
    // After undo or redo: the pen of the step, then afterHistoryStep; should
    // that fail, the step is undone or redone back before the failure goes on.
    void takeInStep(bool forward, const std::vector<std::int32_t>& selected);
    // The ids of the selected lines.
    std::vector<std::int32_t> selectedIds() const;
    // After undo or redo: the pen of the selected line, a repaint.
    void afterHistoryStep();
    // history_.record() with the pen noted on the step it made.
    void recordStep();
    // Notes the pen on the steps made since the reading `made`.
    void notePen(std::size_t made);
    void restorePen(const DrawingChange& step, bool forward);

    // The drawing itself; declared first so that it outlives the scene.
    Drawing drawing_;
    UndoHistory history_{drawing_};
    // The pen as the history last saw it: the pen before the next step.
    PenState penSeen_;
    CanvasSurface& canvas_;
    std::unique_ptr<RecognizerParameters> parameters_;
    std::unique_ptr<RecognitionSwitches> switches_;
    std::unique_ptr<StrokeSegmenter> segmenter_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Stroke> stroke_;
    PenState pen_;
    // Hears where the drawing changes; declared after the scene and the
    // drawing, which outlive it.
    CanvasRepainter repainter_;
    bool showConstraints_ = true;
    StrokeLimits limits_;
    // The stroke under way passed limits_.maxPixels: its points are gone
    // and its release is refused.
    bool strokeTooLong_ = false;
    std::string notice_;
    // Inside an event's work (guarded).
    bool delivering_ = false;
};

template <class Action>
void SketchController::guarded(Action&& action) {
    // Only the outermost event puts back: an event that repaints through
    // another public call is still one event.
    if (delivering_) {
        action();
        return;
    }
    delivering_ = true;
    try {
        action();
    } catch (const Refusal& refusal) {
        delivering_ = false;
        putBack(refusal.what());
        return;
    } catch (const std::bad_alloc&) {
        delivering_ = false;
        putBack("Not enough memory for that: the drawing is as it was before it");
        return;
    } catch (...) {
        delivering_ = false;
        throw;
    }
    delivering_ = false;
}

}  // namespace orlek
