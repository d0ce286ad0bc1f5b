#pragma once

#include "geometry/Drawing.h"
#include "geometry/SpatialIndex.h"
#include "interaction/CanvasSurface.h"
#include "interaction/DragRepaint.h"
#include "interaction/RepaintRegion.h"
#include "scene/Scene.h"

namespace orlek {

// How the canvas is repainted: whole, or only where the drawing changed
// since the last repaint when the canvas keeps its pixels, and a drag's
// steps from a backdrop when the canvas has one. The controller says when;
// this says how. `markers` tells every repaint whether the joint markers are
// shown.
//
// Hears where the drawing changes from construction on and stops hearing it
// when destroyed; the canvas, the drawing and the scene must outlive it.
class CanvasRepainter {
  public:
    CanvasRepainter(CanvasSurface& canvas, Drawing& drawing, Scene& scene);
    ~CanvasRepainter();
    CanvasRepainter(const CanvasRepainter&) = delete;
    CanvasRepainter& operator=(const CanvasRepainter&) = delete;

    // White background, markers when shown, then lines, over the whole
    // canvas; everything changed so far is repainted with it.
    void paintWhole(bool markers);
    // Repaints only what changed since the last repaint, when the canvas
    // keeps its pixels; otherwise the whole canvas.
    void repaintChanged(bool markers);
    // A part of the canvas to repaint with the next repaint (an expose).
    void addChanged(const PixelBox& box) { changed_.add(box); }

    // Where the stroke being drawn put ink; it goes with the next repaint
    // once the stroke is over (inkToChanged).
    void noteInk(const PixelBox& piece) { ink_ = ink_.unitedWith(piece); }
    void inkToChanged();

    // A drag of a line begins: its steps may repaint from a backdrop.
    void startDrag() { backdropAllowed_ = true; }
    // A drag step begins: what the drawing touches from now on is the step's.
    void startDragStep() { watch_.start(); }
    // The step repainted from the backdrop, made at the step's first motion;
    // false when the plain repaint must do it (no backdrop, or the step
    // changed more than the drag's moving set).
    bool repaintDragStep(bool markers);
    // The gesture was cut short: no backdrop, no step under way.
    void dropDrag();

  private:
    // Brings the markers in the changed region to their lines' ends (and
    // their new places into the region) before a partial repaint.
    void followJointsInChanged(bool markers);
    // Paints the backdrop without what this step touched; false when
    // that is not a moving set the backdrop can stand for.
    bool makeBackdrop(bool markers);
    // White background, markers when shown and lines, of what lies in the
    // box, clipped to the box and the canvas.
    void paintBox(const PixelBox& box, bool markers);
    PixelBox canvasBox() const;

    CanvasSurface& canvas_;
    Drawing& drawing_;
    Scene& scene_;
    // Where the drawing changed since the last repaint (the drawing tells it).
    RepaintRegion changed_;
    // Feeds changed_ and notes what each drag step touches.
    TouchWatch watch_{changed_};
    // The drag's moving set while the canvas's backdrop holds the rest.
    DragRepaint dragRepaint_;
    // False once this gesture's steps went beyond a moving set.
    bool backdropAllowed_ = false;
    int backdropWidth_ = 0;
    int backdropHeight_ = 0;
    // Where the stroke being drawn has put ink on the canvas.
    PixelBox ink_;
};

}  // namespace orlek
