/*
 * Turns each step of a drag into small boxes to redraw, and picks for each box the objects needed
 * to match a full repaint. setMoving fills the set and the two lists that the other methods read,
 * so it comes first; paintBackdrop then paints what stays still, and paintStep asks cells for the
 * boxes and hands each one to paintCell. The moving things are held as plain pointers that are
 * followed on every step, so they must stay alive until clear or the next setMoving. TouchWatch
 * stands apart from this: it passes changed boxes to a region it shares with its owner and notes
 * which objects changed.
 */
#include "interaction/DragRepaint.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "geometry/ConnectionConstraint.h"
#include "graphics/SegmentClip.h"

namespace orlek {

void TouchWatch::footprintTouched(const PixelBox& box) {
    region_.add(box);
    if (watching_) {
        // There is no object to list here, so from now on touched() alone does not account for
        // everything that changed; this flag is the only sign of it.
        wholesale_ = true;
    } else {
        unwatched_ = true;
    }
}

void TouchWatch::objectFootprintTouched(GraphicObject& object, const PixelBox& box) {
    region_.add(box);
    if (watching_) {
        // An object touched several times is listed several times, so readers of the list must
        // expect duplicates.
        touched_.push_back(&object);
    } else {
        unwatched_ = true;
    }
}

// Leaves unwatched_ as it is: only takeUnwatched resets that, so a change made before watching
// began is still reported afterwards. Since stop clears nothing, the results stay readable until
// the next start.
void TouchWatch::start() {
    watching_ = true;
    wholesale_ = false;
    touched_.clear();
}

bool TouchWatch::takeUnwatched() {
    return std::exchange(unwatched_, false);
}

namespace {

std::int64_t cellOf(std::int64_t coordinate) {
    const std::int64_t size = DragRepaint::cellSize;
    // Rounds down for negative coordinates too: -1 and -32 give cell -1, and -33 gives -2. Plain
    // division would put -1 into cell 0 along with 0 to 31, making that cell nearly twice as wide.
    return coordinate >= 0 ? coordinate / size : -((-coordinate + size - 1) / size);
}

// A cell, and the part of it that the moving set may draw in.
struct Cell {
    std::int64_t column = 0;
    std::int64_t row = 0;
    PixelBox drawn;
};

PixelBox cellBox(std::int64_t column, std::int64_t row) {
    const std::int64_t size = DragRepaint::cellSize;
    // Both edges belong to the box, so column 1 spans 32 to 63.
    return {column * size, row * size, column * size + size - 1, row * size + size - 1};
}

// The cells of the box that lie in `within`.
void addBoxCells(const PixelBox& box, const PixelBox& within, std::vector<Cell>& cells) {
    const PixelBox shown = box.intersectedWith(within);
    if (shown.empty()) return;
    for (std::int64_t cx = cellOf(shown.left); cx <= cellOf(shown.right); ++cx) {
        for (std::int64_t cy = cellOf(shown.top); cy <= cellOf(shown.bottom); ++cy) {
            // A box from x 30 to 70 is split into 30..31, 32..63 and 64..70, in columns 0, 1 and
            // 2.
            cells.push_back({cx, cy, shown.intersectedWith(cellBox(cx, cy))});
        }
    }
}

// The cells within `reach` pixels (each axis) of the segment that lie in
// `within`: column by column, the rows the segment passes through there.
void addSegmentCells(Point a, Point b, std::int64_t reach, const PixelBox& within,
                     std::vector<Cell>& cells) {
    const std::int64_t minX = std::min<std::int64_t>(a.x, b.x);
    const std::int64_t maxX = std::max<std::int64_t>(a.x, b.x);
    const std::int64_t minY = std::min<std::int64_t>(a.y, b.y);
    const std::int64_t maxY = std::max<std::int64_t>(a.y, b.y);
    const PixelBox shown =
        PixelBox{minX - reach, minY - reach, maxX + reach, maxY + reach}.intersectedWith(within);
    if (shown.empty()) return;
    const std::int64_t size = DragRepaint::cellSize;
    // For a segment from (0,0) to (100,50) with reach 4, column 1 (32..63) takes the points from x
    // 28 to 67. Their y runs from 14 to 33.5, widened to 34, so the ink spans y 10 to 38 and the
    // column adds rows 0 and 1.
    for (std::int64_t column = cellOf(shown.left); column <= cellOf(shown.right); ++column) {
        // The segment's points that reach into this column lie in x0..x1.
        const std::int64_t x0 = std::max(minX, column * size - reach);
        const std::int64_t x1 = std::min(maxX, (column + 1) * size - 1 + reach);
        if (x0 > x1) continue;
        std::int64_t low = minY;
        std::int64_t high = maxY;
        // A vertical segment has no single y for its x, and yAt would divide by zero, so it keeps
        // the full range from minY to maxY.
        if (a.x != b.x) {
            const auto yAt = [&](std::int64_t x) {
                const double t =
                    static_cast<double>(x - a.x) / static_cast<double>(std::int64_t{b.x} - a.x);
                return static_cast<double>(a.y) + t * static_cast<double>(std::int64_t{b.y} - a.y);
            };
            const double y0 = yAt(x0);
            const double y1 = yAt(x1);
            // Rounding outwards keeps a partly crossed pixel row in the range, and the limits stop
            // rounding errors from carrying it past the segment's ends.
            low = std::max(minY, static_cast<std::int64_t>(std::floor(std::min(y0, y1))));
            high = std::min(maxY, static_cast<std::int64_t>(std::ceil(std::max(y0, y1))));
        }
        // Their ink in this column.
        const PixelBox ink = PixelBox{x0 - reach, low - reach, x1 + reach, high + reach}
                                 .intersectedWith(shown)
                                 .intersectedWith({column * size, shown.top,
                                                   column * size + size - 1, shown.bottom});
        if (ink.empty()) continue;
        for (std::int64_t row = cellOf(ink.top); row <= cellOf(ink.bottom); ++row) {
            cells.push_back({column, row, ink.intersectedWith(cellBox(column, row))});
        }
    }
}

// Room beside a line's ideal segment that its ink and grab squares may take:
// half its width and a pixel of rounding; grab squares reach 3 pixels past
// an endpoint.
std::int64_t inkReach(const Line& line) {
    // Up to width 5 the minimum of 4 decides (5 / 2 + 2 = 4); width 10 gives 7.
    return std::max<std::int64_t>(line.width() / 2 + 2, 4);
}

// False only when the line draws nothing in the box: its segment keeps
// farther from the box than its ink reaches. A label or grab squares may
// reach farther, so such a line is always taken.
bool inkMayReach(const Line& line, const PixelBox& box) {
    if (!line.label().empty() || line.isSelected()) return true;
    // Growing the box by the reach lets the bare segment stand in for the thick line: with reach
    // 4, a cell spanning 32..63 is tested as 28..67.
    const double reach = static_cast<double>(inkReach(line));
    const double left = static_cast<double>(box.left) - reach;
    const double right = static_cast<double>(box.right) + reach;
    const double top = static_cast<double>(box.top) - reach;
    const double bottom = static_cast<double>(box.bottom) + reach;
    double x1 = line.p1().x;
    double y1 = line.p1().y;
    double x2 = line.p2().x;
    double y2 = line.p2().y;
    return clipSegment(x1, y1, x2, y2, {left, top, right, bottom});
}

// The painter wants a width and height while the box includes both edges, hence the + 1. The box
// must not be empty, or the size would not be positive.
void clip(Painter& painter, const PixelBox& box) {
    painter.setClipRectangle(static_cast<int>(box.left), static_cast<int>(box.top),
                             static_cast<int>(box.right - box.left + 1),
                             static_cast<int>(box.bottom - box.top + 1));
}

}  // namespace

void DragRepaint::setMoving(const std::vector<Line*>& lines) {
    clear();
    for (Line* line : lines) {
        // A line given twice is kept once, so it is not drawn twice in a step.
        if (!moving_.insert(line).second) continue;
        lines_.push_back(line);
    }
    for (Line* line : lines_) {
        for (Constraint* constraint : line->constraints()) {
            if (constraint->kind() != ConstraintKind::connection) continue;
            // A joint moves as soon as one of its lines does. One shared by two moving lines is
            // reached twice, and the insert keeps it from being listed again.
            if (moving_.insert(constraint).second) joints_.push_back(constraint);
        }
    }
}

void DragRepaint::clear() {
    moving_.clear();
    lines_.clear();
    joints_.clear();
}

void DragRepaint::addFootprints(RepaintRegion& region, bool markers) const {
    for (const Line* line : lines_) region.add(SpatialIndex::footprintBox(*line));
    if (!markers) return;
    for (const Constraint* joint : joints_) region.add(SpatialIndex::footprintBox(*joint));
}

void DragRepaint::paintBackdrop(Painter& painter, const Drawing& drawing, bool markers,
                                const PixelBox& box) const {
    // Objects found for the box may stick out of it. The clip drops that part, which would
    // otherwise be drawn over pixels that were not whitened first, blending label text there a
    // second time.
    clip(painter, box);
    painter.setForeground(colors::white);
    painter.fillRectangle(static_cast<int>(box.left), static_cast<int>(box.top),
                          static_cast<int>(box.right - box.left + 1),
                          static_cast<int>(box.bottom - box.top + 1));
    if (markers) {
        for (Constraint* constraint : drawing.jointsIn(box)) {
            if (!moves(constraint)) constraint->draw(painter);
        }
    }
    for (Line* line : drawing.linesIn(box)) {
        // A moving line left in the backdrop would still show at its old position after every
        // step.
        if (!moves(line)) line->draw(painter);
    }
    painter.clearClipRectangle();
}

std::vector<PixelBox> DragRepaint::cells(const PixelBox& area, bool markers) const {
    // Every pixel of the area that the moving set draws lies in these cells.
    std::vector<Cell> cells;

    for (const Line* line : lines_) {
        addSegmentCells(line->p1(), line->p2(), inkReach(*line), area, cells);
        // The cells along the segment allow only for its ink, and a label can lie beyond them, so
        // a labelled line also takes its whole footprint.
        if (!line->label().empty()) addBoxCells(SpatialIndex::footprintBox(*line), area, cells);
    }
    // Hidden markers draw nothing.
    for (const Constraint* joint : markers ? joints_ : std::vector<Constraint*>{}) {
        addBoxCells(SpatialIndex::footprintBox(*joint), area, cells);
    }
    // A cell is drawn once, clipped to all that the moving set may draw in it.
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return std::tie(a.column, a.row) < std::tie(b.column, b.row);
    });
    std::vector<PixelBox> boxes;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && cells[i].column == cells[i - 1].column && cells[i].row == cells[i - 1].row) {
            // Sorting has put entries for the same cell side by side. Two that cover x 32..40 and
            // 50..63 of column 1 become one box, 32..63. Such a union stays inside its cell, so
            // the boxes returned never overlap and no moving label is blended twice over the same
            // pixels.
            boxes.back() = boxes.back().unitedWith(cells[i].drawn);
        } else {
            boxes.push_back(cells[i].drawn);
        }
    }
    return boxes;
}

void DragRepaint::paintStep(Painter& painter, const Drawing& drawing, bool markers,
                            const PixelBox& area) const {
    // One look-up for the area; each cell takes what of it meets the cell.
    Layers all;
    if (markers) all.joints = drawing.jointsIn(area);
    all.lines = drawing.linesIn(area);
    // These boxes run parallel to the lists in `all`, index by index, and are worked out once
    // instead of again for each cell.
    std::vector<PixelBox> jointBoxes;
    std::vector<PixelBox> lineBoxes;
    for (const Constraint* joint : all.joints)
        jointBoxes.push_back(SpatialIndex::footprintBox(*joint));
    for (const Line* line : all.lines) lineBoxes.push_back(SpatialIndex::footprintBox(*line));
    Layers inCell;
    for (const PixelBox& cell : cells(area, markers)) {
        const PixelBox shown = cell.intersectedWith(area);
        if (shown.empty()) continue;
        inCell.joints.clear();
        inCell.lines.clear();
        // Filtering front to back keeps the paint order, which paintCell relies on to tell what
        // lies over a moving thing.
        for (std::size_t i = 0; i < all.joints.size(); ++i) {
            if (jointBoxes[i].intersects(shown)) inCell.joints.push_back(all.joints[i]);
        }
        for (std::size_t i = 0; i < all.lines.size(); ++i) {
            if (lineBoxes[i].intersects(shown)) inCell.lines.push_back(all.lines[i]);
        }
        paintCell(painter, inCell, shown);
    }
    // Each painted cell leaves its own clip set, so the last one has to be lifted here.
    painter.clearClipRectangle();
}

void DragRepaint::paintCell(Painter& painter, const Layers& layers, const PixelBox& cell) const {
    const std::vector<Constraint*>& joints = layers.joints;
    const std::vector<Line*>& lines = layers.lines;
    const auto moving = [this](const GraphicObject* object) { return moves(object); };
    const auto firstJoint = std::find_if(joints.begin(), joints.end(), moving);
    // Lines are painted after all joints, so once a joint moves, every line in the cell lies over
    // it and must be drawn again, starting with the first.
    const auto firstLine = firstJoint != joints.end()
                               ? lines.begin()
                               : std::find_if(lines.begin(), lines.end(), moving);
    // Nothing moving draws here: the backdrop is the truth.
    if (firstJoint == joints.end() && firstLine == lines.end()) return;
    // Only still lines from firstLine on matter: their labels are already in the backdrop and
    // would be blended onto themselves. Labels of earlier lines are not redrawn, and a moving
    // line's label is not in the backdrop.
    const bool afresh = std::any_of(firstLine, lines.end(), [this](const Line* line) {
        return !moves(line) && !line->label().empty();
    });
    clip(painter, cell);
    if (afresh) {
        painter.setForeground(colors::white);
        painter.fillRectangle(static_cast<int>(cell.left), static_cast<int>(cell.top),
                              static_cast<int>(cell.right - cell.left + 1),
                              static_cast<int>(cell.bottom - cell.top + 1));
        // On white nothing of the backdrop remains, so the things below the first moving one are
        // drawn again as well.
        for (Constraint* joint : joints) joint->draw(painter);
        for (Line* line : lines) line->draw(painter);
        return;
    }
    for (auto it = firstJoint; it != joints.end(); ++it) (*it)->draw(painter);
    // With lines A, B and C of which only B moves, B and C are drawn and A stays as the backdrop
    // has it. C is skipped if its ink misses the cell, as happens with a long diagonal whose
    // footprint box meets many cells that the line itself never crosses.
    for (auto it = firstLine; it != lines.end(); ++it) {
        if (moves(*it) || inkMayReach(**it, cell)) (*it)->draw(painter);
    }
}

}  // namespace orlek
