#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/Drawing.h"
#include "geometry/Line.h"
#include "geometry/SpatialIndex.h"
#include "graphics/Painter.h"
#include "interaction/RepaintRegion.h"

namespace orlek {

// Hears where the drawing changed, for the region to repaint, and which
// objects it heard of while watching: what one drag step touched.
class TouchWatch final : public FootprintListener {
  public:
    explicit TouchWatch(RepaintRegion& region) : region_(region) {}

    void footprintTouched(const PixelBox& box) override;
    void objectFootprintTouched(GraphicObject& object, const PixelBox& box) override;

    // Lists the objects touched from now on until stop.
    void start();
    void stop() { watching_ = false; }
    const std::vector<GraphicObject*>& touched() const { return touched_; }
    // Something was touched while watching that is not one object (the
    // drawing cleared or swapped).
    bool touchedWholesale() const { return wholesale_; }
    // Whether anything was touched while not watching since the last call.
    bool takeUnwatched();

  private:
    RepaintRegion& region_;
    bool watching_ = false;
    bool wholesale_ = false;
    bool unwatched_ = false;
    std::vector<GraphicObject*> touched_;
};

// The steps of a drag repainted from a backdrop: a picture of the canvas
// painted once without the things the drag moves (its moving set). A step
// then starts the region it changed from the backdrop and draws, in small
// cells along the moving things, those things and whatever lies over them
// in paint order (white, markers in registration order, lines in drawing
// order), instead of everything in the region they swept.
//
// Exact because every verb but text sets the pixels it covers whatever lay
// there: in a cell, everything from the first moving thing on is drawn again
// in order, so a pixel takes the top thing over it; a pixel that no moving
// thing covers keeps the backdrop's, the truth there. Text blends with what
// lies below it, so a cell where another line's label would be drawn a
// second time is painted afresh from white instead.
class DragRepaint {
  public:
    // Pixels on a side of a cell. A line crossing several cells is drawn in
    // each: at 10,000 lines a step made fewer calls with 32 than with 8 or
    // 16, and about as few as with 64.
    static constexpr std::int64_t cellSize = 32;

    // The moving set: the lines and the joints on them. Empty: no backdrop.
    void setMoving(const std::vector<Line*>& lines);
    void clear();
    bool ready() const { return !lines_.empty(); }
    bool moves(const GraphicObject* object) const { return moving_.contains(object); }
    const std::vector<Constraint*>& joints() const { return joints_; }

    // The backdrop starts as a copy of the canvas, which shows everything;
    // the moving set draws only within its footprints (added here) and the
    // region that changed since the canvas was painted. Those boxes are then
    // repainted without the moving set.
    void addFootprints(RepaintRegion& region, bool markers) const;
    // Everything but the moving set in `box` (within the canvas), clipped to it.
    void paintBackdrop(Painter& painter, const Drawing& drawing, bool markers,
                       const PixelBox& box) const;
    // One step in `area` (within the canvas), on a painter whose area holds
    // the backdrop.
    void paintStep(Painter& painter, const Drawing& drawing, bool markers,
                   const PixelBox& area) const;

  private:
    // Where in the area the moving set may draw now (its joints only when
    // markers are shown): per cell, the box of what it may draw there, so
    // that fewer other things meet the clip.
    std::vector<PixelBox> cells(const PixelBox& area, bool markers) const;
    // What a cell holds, in paint order.
    struct Layers {
        std::vector<Constraint*> joints;
        std::vector<Line*> lines;
    };
    void paintCell(Painter& painter, const Layers& layers, const PixelBox& cell) const;

    std::unordered_set<const GraphicObject*> moving_;
    std::vector<Line*> lines_;
    std::vector<Constraint*> joints_;
};

}  // namespace orlek
