// The drawing's uniform grid. A line is listed in the cells along it rather
// than in every cell of its bounding box, so a long diagonal line costs
// cells in proportion to its length.
#include "geometry/SpatialIndex.h"

#include <algorithm>
#include <cmath>

#include "geometry/ConstraintKinds.h"

namespace orlek {

namespace {

// Room around a line beyond its hit radius and half its width: grab squares
// reach 3 pixels past an endpoint, and a walk pixel lies up to a pixel off the
// ideal segment.
constexpr std::int64_t lineMargin = 6;
// A joint's ring has radius 8 and is drawn up to 2 pixels wide; it is hit up
// to 7 pixels from its centre.
constexpr std::int64_t jointReach = 12;
// A parallel marker is hit within 2 pixels of its walk.
constexpr std::int64_t parallelReach = 5;
// Above the label's baseline and below it: room for any ordinary font.
constexpr std::int64_t labelAscent = 40;
constexpr std::int64_t labelDescent = 16;
constexpr std::int64_t labelCharWidth = 7;  // as the line lays its label out
// An object spanning more cells than this is kept aside and read by every
// query (it was dragged far off the canvas).
constexpr std::size_t maximumCells = 4096;

std::int64_t cellOf(std::int64_t coordinate) {
    const std::int64_t size = SpatialIndex::cellSize;
    return coordinate >= 0 ? coordinate / size : -((-coordinate + size - 1) / size);
}

std::uint64_t cellKey(std::int64_t cx, std::int64_t cy) {
    // Cells of int32 coordinates (with margins) fit 32 bits each.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cy);
}

// Adds the cells of a box; false when there would be too many.
bool addBoxCells(const PixelBox& box, std::vector<std::uint64_t>& cells) {
    const std::int64_t left = cellOf(box.left);
    const std::int64_t right = cellOf(box.right);
    const std::int64_t top = cellOf(box.top);
    const std::int64_t bottom = cellOf(box.bottom);
    if (static_cast<double>(right - left + 1) * static_cast<double>(bottom - top + 1) >
        static_cast<double>(maximumCells)) {
        return false;
    }
    for (std::int64_t cx = left; cx <= right; ++cx) {
        for (std::int64_t cy = top; cy <= bottom; ++cy) cells.push_back(cellKey(cx, cy));
    }
    return true;
}

// Adds the cells within `reach` pixels (each axis) of the segment: column by
// column of cells, the rows the segment passes through there; false when
// there would be too many.
bool addSegmentCells(Point a, Point b, std::int64_t reach, std::vector<std::uint64_t>& cells) {
    const std::int64_t minX = std::min<std::int64_t>(a.x, b.x);
    const std::int64_t maxX = std::max<std::int64_t>(a.x, b.x);
    const std::int64_t minY = std::min<std::int64_t>(a.y, b.y);
    const std::int64_t maxY = std::max<std::int64_t>(a.y, b.y);
    const std::int64_t firstColumn = cellOf(minX - reach);
    const std::int64_t lastColumn = cellOf(maxX + reach);
    if (lastColumn - firstColumn + 1 > static_cast<std::int64_t>(maximumCells)) return false;
    const auto yAt = [&](std::int64_t x) {
        // The segment's y at x, for a segment that is not vertical.
        const double t =
            static_cast<double>(x - a.x) / static_cast<double>(std::int64_t{b.x} - a.x);
        return static_cast<double>(a.y) + t * static_cast<double>(std::int64_t{b.y} - a.y);
    };
    for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
        // The segment's pixels that reach into this column lie in x0..x1.
        const std::int64_t x0 = std::max(minX, column * SpatialIndex::cellSize - reach);
        const std::int64_t x1 = std::min(maxX, (column + 1) * SpatialIndex::cellSize - 1 + reach);
        if (x0 > x1) continue;
        std::int64_t low = minY;
        std::int64_t high = maxY;
        if (a.x != b.x) {
            const double y0 = yAt(x0);
            const double y1 = yAt(x1);
            low = std::max(minY, static_cast<std::int64_t>(std::floor(std::min(y0, y1))));
            high = std::min(maxY, static_cast<std::int64_t>(std::ceil(std::max(y0, y1))));
        }
        const std::int64_t firstRow = cellOf(low - reach);
        const std::int64_t lastRow = cellOf(high + reach);
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            cells.push_back(cellKey(column, row));
            if (cells.size() > maximumCells) return false;
        }
    }
    return true;
}

std::int64_t lineReach(const Line& line) {
    return std::max<std::int64_t>(Line::hitRadius, line.width() / 2 + 1) + lineMargin;
}

PixelBox labelBox(const Line& line) {
    if (line.label().empty()) return {};
    const auto bytes = static_cast<std::int64_t>(line.label().size());
    const std::int64_t x =
        (static_cast<std::int64_t>(line.p1().x) + line.p2().x) / 2 - (bytes * labelCharWidth) / 2;
    const std::int64_t y = (static_cast<std::int64_t>(line.p1().y) + line.p2().y) / 2;
    return {x - lineMargin, y - labelAscent,
            x + bytes * SpatialIndex::labelPixelsPerByte + lineMargin, y + labelDescent};
}

PixelBox aroundSegment(Point a, Point b, std::int64_t reach) {
    return {std::min<std::int64_t>(a.x, b.x) - reach, std::min<std::int64_t>(a.y, b.y) - reach,
            std::max<std::int64_t>(a.x, b.x) + reach, std::max<std::int64_t>(a.y, b.y) + reach};
}

}  // namespace

PixelBox PixelBox::unitedWith(const PixelBox& other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

PixelBox PixelBox::intersectedWith(const PixelBox& other) const {
    if (!intersects(other)) return {};
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

PixelBox SpatialIndex::footprintBox(const Line& line) {
    return aroundSegment(line.p1(), line.p2(), lineReach(line)).unitedWith(labelBox(line));
}

PixelBox SpatialIndex::footprintBox(const Constraint& constraint) {
    const auto [a, b] = constraint.anchors();
    switch (markerOf(constraint)) {
        case ConstraintMarker::joint:
            return aroundSegment(a, a, jointReach);
        case ConstraintMarker::midpoints:
            return aroundSegment(a, b, parallelReach);
        case ConstraintMarker::none:
            break;
    }
    return {};  // drawn nowhere and never hit
}

SpatialIndex::~SpatialIndex() {
    listener_ = nullptr;
    clear();
}

void SpatialIndex::add(Line& line) {
    remove(line);
    Entry& entry = entries_[&line];
    entry.layer = Layer::lines;
    place(line, entry);
    line.setPlaceObserver(this);
}

void SpatialIndex::add(Constraint& constraint) {
    remove(constraint);
    // Only kinds with a marker are drawn or hit anywhere.
    const ConstraintMarker marker = markerOf(constraint);
    if (marker == ConstraintMarker::none) return;
    Entry& entry = entries_[&constraint];
    entry.layer = marker == ConstraintMarker::joint ? Layer::joints : Layer::parallels;
    place(constraint, entry);
    constraint.setPlaceObserver(this);
}

void SpatialIndex::remove(GraphicObject& object) {
    // What the index holds it watches: most constraints are never looked up.
    if (object.placeObserver() != this) return;
    const auto found = entries_.find(&object);
    if (found == entries_.end()) return;
    // Out first, told after: a listener that runs out of memory leaves the
    // index without the object, never with half of it.
    const PixelBox footprint = found->second.footprint;
    unplace(object, found->second);
    entries_.erase(found);
    object.setPlaceObserver(nullptr);
    if (listener_ != nullptr && !footprint.empty()) {
        listener_->objectFootprintTouched(object, footprint);
    }
}

void SpatialIndex::clear() {
    PixelBox everything;
    for (auto& [object, entry] : entries_) {
        const_cast<GraphicObject*>(object)->setPlaceObserver(nullptr);
        everything = everything.unitedWith(entry.footprint);
    }
    if (listener_ != nullptr && !everything.empty()) listener_->footprintTouched(everything);
    entries_.clear();
    lineCells_.clear();
    jointCells_.clear();
    parallelCells_.clear();
    oversizeLines_.clear();
    oversizeMarkers_.clear();
    pendingLines_.clear();
    pendingParallels_.clear();
}

void SpatialIndex::placeChanged(GraphicObject& object) {
    const auto found = entries_.find(&object);
    if (found == entries_.end()) return;
    touched(object, found->second);  // where it was
    found->second.footprint = {};
    place(object, found->second);
}

void SpatialIndex::looksChanged(GraphicObject& object) {
    const auto found = entries_.find(&object);
    if (found == entries_.end()) return;
    touched(object, found->second);
}

void SpatialIndex::touched(GraphicObject& object, const Entry& entry) const {
    if (listener_ != nullptr && !entry.footprint.empty())
        listener_->objectFootprintTouched(object, entry.footprint);
}

void SpatialIndex::place(GraphicObject& object, Entry& entry) {
    if (entry.layer == Layer::lines) {
        auto& line = static_cast<Line&>(object);
        entry.footprint = footprintBox(line);
        touched(object, entry);
    } else if (entry.layer == Layer::joints) {
        // Joints are few and every repaint reads them: listed at once.
        entry.footprint = footprintBox(static_cast<const Constraint&>(object));
        touched(object, entry);
        unlist(object, entry);
        const bool fits = addBoxCells(entry.footprint, entry.cells);
        listCells(object, entry, fits);
        return;
    }
    // Lines and parallels are listed in the grid when a query next needs
    // them (settle): a line that beautification moves a hundred times in a
    // stroke is listed once, and a parallel, which draws nothing and whose
    // marker may cross the whole canvas, only when a pick looks for markers.
    if (entry.pending) return;
    entry.pending = true;
    auto& pending = entry.layer == Layer::lines ? pendingLines_ : pendingParallels_;
    pending.push_back(&object);
    if (pending.size() > 2 * entries_.size() + 64) dropStalePending(pending);
}

void SpatialIndex::listCells(GraphicObject& object, Entry& entry, bool fits) const {
    if (!fits) {
        entry.cells.clear();
        entry.oversize = true;
        oversizeOf(entry.layer).push_back(&object);
        return;
    }
    std::sort(entry.cells.begin(), entry.cells.end());
    entry.cells.erase(std::unique(entry.cells.begin(), entry.cells.end()), entry.cells.end());
    // Listed objects tell of every change of place, so this stays their
    // footprint until they are listed again. Parallels draw nothing and keep
    // no footprint in their entry.
    const PixelBox footprint = entry.layer == Layer::parallels
                                   ? footprintBox(static_cast<const Constraint&>(object))
                                   : entry.footprint;
    Grid& grid = gridOf(entry.layer);
    for (const std::uint64_t key : entry.cells) grid[key].push_back({&object, footprint});
}

void SpatialIndex::settle(std::vector<GraphicObject*>& pending) const {
    for (GraphicObject* object : pending) {
        // Only looked up: an object removed since may have left its address
        // to another, which is then listed here too if it is pending.
        const auto found = entries_.find(object);
        if (found == entries_.end() || !found->second.pending) continue;
        Entry& entry = found->second;
        entry.pending = false;
        unlist(*object, entry);
        bool fits = true;
        if (entry.layer == Layer::lines) {
            const auto& line = static_cast<const Line&>(*object);
            fits = addSegmentCells(line.p1(), line.p2(), lineReach(line), entry.cells);
            const PixelBox label = labelBox(line);
            if (fits && !label.empty()) fits = addBoxCells(label, entry.cells);
        } else {
            // Long markers (parallels) settle late; see above.
            const auto [midA, midB] = static_cast<const Constraint&>(*object).anchors();
            fits = addSegmentCells(midA, midB, parallelReach, entry.cells);
        }
        listCells(*object, entry, fits);
    }
    pending.clear();
}

void SpatialIndex::dropStalePending(std::vector<GraphicObject*>& pending) {
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    std::erase_if(pending, [this](const GraphicObject* object) {
        const auto found = entries_.find(object);
        return found == entries_.end() || !found->second.pending;
    });
}

void SpatialIndex::unplace(GraphicObject& object, Entry& entry) {
    entry.footprint = {};
    entry.pending = false;  // a listing still waiting is skipped
    unlist(object, entry);
}

void SpatialIndex::unlist(GraphicObject& object, Entry& entry) const {
    if (entry.oversize) {
        auto& oversize = oversizeOf(entry.layer);
        oversize.erase(std::find(oversize.begin(), oversize.end(), &object));
        entry.oversize = false;
        return;
    }
    Grid& grid = gridOf(entry.layer);
    for (const std::uint64_t key : entry.cells) {
        const auto cell = grid.find(key);
        if (cell == grid.end()) continue;
        auto& list = cell->second;
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&object](const Listed& l) { return l.object == &object; });
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
        if (list.empty()) grid.erase(cell);
    }
    entry.cells.clear();
}

template <class T>
void SpatialIndex::collectAt(const Grid& grid, const std::vector<GraphicObject*>& oversize, Point p,
                             std::vector<T*>& out) const {
    out.clear();
    if (const auto cell = grid.find(cellKey(cellOf(p.x), cellOf(p.y))); cell != grid.end()) {
        for (const Listed& listed : cell->second) out.push_back(static_cast<T*>(listed.object));
    }
    for (GraphicObject* object : oversize) out.push_back(static_cast<T*>(object));
}

template <class T>
void SpatialIndex::collectIn(const Grid& grid, const std::vector<GraphicObject*>& oversize,
                             const PixelBox& box, std::vector<T*>& out) const {
    out.clear();
    if (box.empty()) return;
    const std::int64_t left = cellOf(box.left);
    const std::int64_t right = cellOf(box.right);
    const std::int64_t top = cellOf(box.top);
    const std::int64_t bottom = cellOf(box.bottom);
    // A cell is coarser than the box: keep what really reaches into it.
    const auto take = [&](const std::vector<Listed>& objects) {
        for (const Listed& listed : objects) {
            if (listed.footprint.intersects(box)) out.push_back(static_cast<T*>(listed.object));
        }
    };
    const double boxCells =
        static_cast<double>(right - left + 1) * static_cast<double>(bottom - top + 1);
    if (boxCells > static_cast<double>(grid.size())) {
        // A box larger than the occupied grid: read the occupied cells.
        for (const auto& [key, objects] : grid) {
            const auto cx = static_cast<std::int32_t>(key >> 32);
            const auto cy = static_cast<std::int32_t>(key & 0xFFFFFFFFu);
            if (cx < left || cx > right || cy < top || cy > bottom) continue;
            take(objects);
        }
    } else {
        for (std::int64_t cx = left; cx <= right; ++cx) {
            for (std::int64_t cy = top; cy <= bottom; ++cy) {
                const auto cell = grid.find(cellKey(cx, cy));
                if (cell != grid.end()) take(cell->second);
            }
        }
    }
    for (GraphicObject* object : oversize) {
        auto* t = static_cast<T*>(object);
        if (footprintBox(*t).intersects(box)) out.push_back(t);
    }
    // In drawing order, each once (an object listed in several cells is
    // found once per cell). Keys read once each: comparing them through the
    // objects would read every object again at every comparison.
    std::vector<std::pair<std::uint64_t, T*>> keyed;
    keyed.reserve(out.size());
    for (T* object : out) keyed.emplace_back(object->orderKey(), object);
    std::sort(keyed.begin(), keyed.end());
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    out.clear();
    for (const auto& [key, object] : keyed) out.push_back(object);
}

void SpatialIndex::linesAt(Point p, std::vector<Line*>& out) const {
    settle(pendingLines_);
    collectAt(lineCells_, oversizeLines_, p, out);
}

void SpatialIndex::constraintsAt(Point p, std::vector<Constraint*>& out) const {
    settle(pendingParallels_);
    std::vector<Constraint*> parallels;
    collectAt(jointCells_, oversizeMarkers_, p, out);
    collectAt(parallelCells_, {}, p, parallels);
    out.insert(out.end(), parallels.begin(), parallels.end());
}

void SpatialIndex::linesIn(const PixelBox& box, std::vector<Line*>& out) const {
    settle(pendingLines_);
    collectIn(lineCells_, oversizeLines_, box, out);
}

void SpatialIndex::constraintsIn(const PixelBox& box, std::vector<Constraint*>& out) const {
    settle(pendingParallels_);
    std::vector<Constraint*> parallels;
    collectIn(jointCells_, oversizeMarkers_, box, out);
    collectIn(parallelCells_, {}, box, parallels);
    out.insert(out.end(), parallels.begin(), parallels.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void SpatialIndex::jointsIn(const PixelBox& box, std::vector<Constraint*>& out) const {
    // Parallels are left out of the look-up: in a big drawing their long
    // markers cross most regions.
    collectIn(jointCells_, oversizeMarkers_, box, out);
    std::erase_if(out, [](const Constraint* constraint) {
        return markerOf(*constraint) != ConstraintMarker::joint;
    });
}

void SpatialIndex::joints(std::vector<Constraint*>& out) const {
    out.clear();
    for (const auto& [key, objects] : jointCells_) {
        for (const Listed& listed : objects) out.push_back(static_cast<Constraint*>(listed.object));
    }
    for (GraphicObject* object : oversizeMarkers_) {
        auto* constraint = static_cast<Constraint*>(object);
        if (markerOf(*constraint) == ConstraintMarker::joint) out.push_back(constraint);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

SpatialIndex::Grid& SpatialIndex::gridOf(Layer layer) const {
    switch (layer) {
        case Layer::lines:
            return lineCells_;
        case Layer::joints:
            return jointCells_;
        case Layer::parallels:
            return parallelCells_;
    }
    return lineCells_;
}

std::vector<GraphicObject*>& SpatialIndex::oversizeOf(Layer layer) const {
    return layer == Layer::lines ? oversizeLines_ : oversizeMarkers_;
}

}  // namespace orlek
