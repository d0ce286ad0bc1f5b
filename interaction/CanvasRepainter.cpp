#include "interaction/CanvasRepainter.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/ConnectionConstraint.h"

namespace orlek {

CanvasRepainter::CanvasRepainter(CanvasSurface& canvas, Drawing& drawing, Scene& scene)
    : canvas_(canvas), drawing_(drawing), scene_(scene) {
    drawing_.setFootprintListener(&watch_);
}

CanvasRepainter::~CanvasRepainter() {
    // The drawing outlives the region it reports to.
    drawing_.setFootprintListener(nullptr);
}

PixelBox CanvasRepainter::canvasBox() const {
    return {0, 0, canvas_.width() - 1, canvas_.height() - 1};
}

void CanvasRepainter::paintWhole(bool markers) {
    {
        const std::unique_ptr<Painter> painter = canvas_.openPainter();
        painter->setForeground(colors::white);
        painter->fillRectangle(0, 0, canvas_.width(), canvas_.height());
        if (markers) scene_.drawConstraints(*painter);
        scene_.drawLines(*painter);
    }
    // Everything, the stroke's ink and the markers the repaint moved to
    // their lines included, is as the drawing is now.
    changed_.clear();
    ink_ = {};
}

void CanvasRepainter::inkToChanged() {
    changed_.add(ink_);
    ink_ = {};
}

void CanvasRepainter::dropDrag() {
    backdropAllowed_ = false;
    dragRepaint_.clear();
    watch_.stop();
}

void CanvasRepainter::repaintChanged(bool markers) {
    // Whatever changed, the backdrop no longer stands for the drawing.
    if (!changed_.empty()) dragRepaint_.clear();
    if (!canvas_.keepsPixels()) {
        paintWhole(markers);
        return;
    }
    followJointsInChanged(markers);
    for (const PixelBox& box : changed_.take()) paintBox(box, markers);
}

void CanvasRepainter::followJointsInChanged(bool markers) {
    // Markers are drawn where their lines now end, and are hit there
    // afterwards: bring those in the region there first, so that their new
    // place is part of the region too. A marker whose line moved lies in the
    // line's old place, which is in the region.
    // A box over the whole canvas draws every marker, which brings them all
    // to their lines' ends.
    if (!markers) return;
    const PixelBox whole = canvasBox();
    if (std::any_of(changed_.boxes().begin(), changed_.boxes().end(),
                    [&](const PixelBox& box) { return box.intersectedWith(whole) == whole; })) {
        return;
    }
    // Following is idempotent while no line moves, so a pass reads only the
    // boxes the one before it added or changed.
    std::vector<PixelBox> followed;
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        std::vector<PixelBox> boxes = changed_.boxes();
        for (const PixelBox& box : boxes) {
            if (std::find(followed.begin(), followed.end(), box) != followed.end()) continue;
            moved = scene_.followJointsIn(box) || moved;
        }
        followed = std::move(boxes);
        if (!moved) break;
    }
}

bool CanvasRepainter::repaintDragStep(bool markers) {
    followJointsInChanged(markers);
    // The joints of the moving set follow their lines as drawing them would.
    if (markers) {
        for (Constraint* joint : dragRepaint_.joints()) {
            static_cast<ConnectionConstraint*>(joint)->followLine();
        }
    }
    watch_.stop();
    if (!backdropAllowed_ || !canvas_.hasBackdrop() || !canvas_.keepsPixels() ||
        watch_.touchedWholesale()) {
        return false;
    }
    if (watch_.touched().empty()) return changed_.empty();
    if (!dragRepaint_.ready() || watch_.takeUnwatched() || backdropWidth_ != canvas_.width() ||
        backdropHeight_ != canvas_.height()) {
        if (!makeBackdrop(markers)) {
            backdropAllowed_ = false;
            dragRepaint_.clear();
            return false;
        }
    } else if (!std::all_of(watch_.touched().begin(), watch_.touched().end(),
                            [this](const GraphicObject* o) { return dragRepaint_.moves(o); })) {
        backdropAllowed_ = false;
        return false;
    }
    const PixelBox whole = canvasBox();
    for (const PixelBox& box : changed_.take()) {
        const PixelBox shown = box.intersectedWith(whole);
        if (shown.empty()) continue;
        const std::unique_ptr<Painter> painter = canvas_.openPainterOverBackdrop(shown);
        dragRepaint_.paintStep(*painter, drawing_, markers, shown);
    }
    return true;
}

bool CanvasRepainter::makeBackdrop(bool markers) {
    std::vector<Line*> lines;
    for (GraphicObject* object : watch_.touched()) {
        if (auto* line = dynamic_cast<Line*>(object); line != nullptr && drawing_.contains(line)) {
            lines.push_back(line);
        }
    }
    dragRepaint_.setMoving(lines);
    // Only lines and the joints on them may have changed.
    for (const GraphicObject* object : watch_.touched()) {
        if (!dragRepaint_.moves(object)) return false;
    }
    // Painting the rest must leave it as it is.
    watch_.start();
    RepaintRegion differs;
    for (const PixelBox& box : changed_.boxes()) differs.add(box);
    dragRepaint_.addFootprints(differs, markers);
    canvas_.copyCanvasToBackdrop();
    const PixelBox whole = canvasBox();
    for (const PixelBox& box : differs.boxes()) {
        const PixelBox shown = box.intersectedWith(whole);
        if (shown.empty()) continue;
        const std::unique_ptr<Painter> painter = canvas_.openBackdropPainter(shown);
        dragRepaint_.paintBackdrop(*painter, drawing_, markers, shown);
    }
    watch_.stop();
    if (!watch_.touched().empty() || watch_.touchedWholesale()) return false;
    watch_.takeUnwatched();
    backdropWidth_ = canvas_.width();
    backdropHeight_ = canvas_.height();
    return true;
}

void CanvasRepainter::paintBox(const PixelBox& box, bool markers) {
    const PixelBox whole = canvasBox();
    const PixelBox shown = box.intersectedWith(whole);
    if (shown.empty()) return;
    const std::unique_ptr<Painter> painter = canvas_.openPainter(shown);
    const auto x = static_cast<int>(shown.left);
    const auto y = static_cast<int>(shown.top);
    const auto w = static_cast<int>(shown.right - shown.left + 1);
    const auto h = static_cast<int>(shown.bottom - shown.top + 1);
    painter->setClipRectangle(x, y, w, h);
    painter->setForeground(colors::white);
    painter->fillRectangle(x, y, w, h);
    // A box over the whole canvas (an expose of all of it) draws everything:
    // what lies outside the box lies outside the canvas and is clipped
    // away, and a walk costs less than a look-up of everything.
    if (shown == whole) {
        if (markers) scene_.drawConstraints(*painter);
        scene_.drawLines(*painter);
    } else {
        if (markers) scene_.drawConstraintsIn(*painter, box);
        scene_.drawLinesIn(*painter, box);
    }
    painter->clearClipRectangle();
}

}  // namespace orlek
