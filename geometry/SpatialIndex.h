#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/GraphicObject.h"
#include "geometry/Line.h"
#include "graphics/Point.h"

namespace orlek {

// A rectangle of canvas pixels, both edges included.
struct PixelBox {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = -1;
    std::int64_t bottom = -1;

    bool empty() const { return right < left || bottom < top; }
    bool contains(Point p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    bool intersects(const PixelBox& other) const {
        return !empty() && !other.empty() && left <= other.right && other.left <= right &&
               top <= other.bottom && other.top <= bottom;
    }
    // The smallest box holding both (an empty box adds nothing).
    PixelBox unitedWith(const PixelBox& other) const;
    // The pixels in both (empty when they do not meet).
    PixelBox intersectedWith(const PixelBox& other) const;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Told of the pixels that a drawn object (a line or a joint's marker) covered
// before it came, went, moved or changed looks, and of those it covers after:
// what a repaint of only what changed must repaint.
class FootprintListener {
  public:
    virtual void footprintTouched(const PixelBox& box) = 0;
    // The same for the footprint of one object; a touch of many objects at
    // once (clearing, a contents swap) comes through footprintTouched only.
    virtual void objectFootprintTouched(GraphicObject& object, const PixelBox& box) {
        static_cast<void>(object);
        footprintTouched(box);
    }

  protected:
    ~FootprintListener() = default;
};

// Where the drawing's lines and markers are, in a uniform grid of cells, so
// that picking at a point or repainting a region looks only at the objects
// near it rather than at the whole drawing.
//
// An object is listed in every cell that its footprint touches: the pixels
// where it is hit or drawn, with room to spare (line width, label, grab
// squares, marker ring). Whenever it tells its PlaceObserver that its place
// changed, the footprint listener hears at once, and the object is listed
// again by the next query that reads its layer (a joint at once). An object
// whose footprint would span
// very many cells (dragged far beyond the canvas) is kept in a short list
// that every query reads instead.
//
// Not owning: the drawing adds and removes its objects here as it adds and
// removes them.
class SpatialIndex final : public PlaceObserver {
  public:
    static constexpr std::int64_t cellSize = 64;  // pixels

    SpatialIndex() = default;
    SpatialIndex(const SpatialIndex&) = delete;
    SpatialIndex& operator=(const SpatialIndex&) = delete;
    ~SpatialIndex();

    void add(Line& line);
    void add(Constraint& constraint);
    void remove(GraphicObject& object);
    void clear();

    void placeChanged(GraphicObject& object) override;
    void looksChanged(GraphicObject& object) override;

    // Who hears of footprints touched from now on (nullptr: nobody). Not
    // owned; it must outlive the index or be taken off first.
    void setFootprintListener(FootprintListener* listener) { listener_ = listener; }
    FootprintListener* footprintListener() const { return listener_; }

    // Lines and markers that may be near the point, in no order, each once.
    void linesAt(Point p, std::vector<Line*>& out) const;
    void constraintsAt(Point p, std::vector<Constraint*>& out) const;
    // Lines and markers whose footprintBox meets the box, each once; lines
    // and joints in drawing order.
    void linesIn(const PixelBox& box, std::vector<Line*>& out) const;
    void constraintsIn(const PixelBox& box, std::vector<Constraint*>& out) const;
    // The joints among them: the only markers drawn, so all a repaint needs.
    void jointsIn(const PixelBox& box, std::vector<Constraint*>& out) const;
    // Every joint (connection constraint), in no order, each once; `out`
    // keeps its capacity.
    void joints(std::vector<Constraint*>& out) const;

    // Pixels around an object that its footprint covers: everything it draws
    // or is hit at lies within this box (the label's text taken at up to
    // labelPixelsPerByte pixels a byte).
    static PixelBox footprintBox(const Line& line);
    static PixelBox footprintBox(const Constraint& constraint);
    static constexpr std::int64_t labelPixelsPerByte = 16;

  private:
    enum class Layer : std::uint8_t { lines, joints, parallels };
    struct Entry {
        Layer layer = Layer::lines;
        bool oversize = false;
        // Waiting in a pending list to be listed where it is now: `cells` may be
        // where it was.
        bool pending = false;
        std::vector<std::uint64_t> cells;
        // Where the object draws, as last placed (empty for parallels).
        PixelBox footprint;
    };
    // An object as a cell lists it, with its footprint then: a query drops
    // what misses its box without touching the object.
    struct Listed {
        GraphicObject* object;
        PixelBox footprint;
    };
    using Grid = std::unordered_map<std::uint64_t, std::vector<Listed>>;

    void place(GraphicObject& object, Entry& entry);
    void touched(GraphicObject& object, const Entry& entry) const;
    // Takes the object out of its cells; tells nobody.
    void unplace(GraphicObject& object, Entry& entry);
    // Takes the object out of the cells it is listed in.
    void unlist(GraphicObject& object, Entry& entry) const;
    void listCells(GraphicObject& object, Entry& entry, bool fits) const;
    // Lists the pending objects of one layer in the grid; every query of
    // that layer calls it first.
    void settle(std::vector<GraphicObject*>& pending) const;
    void dropStalePending(std::vector<GraphicObject*>& pending);
    template <class T>
    void collectAt(const Grid& grid, const std::vector<GraphicObject*>& oversize, Point p,
                   std::vector<T*>& out) const;
    template <class T>
    void collectIn(const Grid& grid, const std::vector<GraphicObject*>& oversize,
                   const PixelBox& box, std::vector<T*>& out) const;

    // Mutable for settle, which lists what was already added.
    mutable std::unordered_map<const GraphicObject*, Entry> entries_;
    Grid& gridOf(Layer layer) const;
    std::vector<GraphicObject*>& oversizeOf(Layer layer) const;

    mutable Grid lineCells_;
    mutable Grid jointCells_;
    mutable Grid parallelCells_;
    mutable std::vector<GraphicObject*> oversizeLines_;
    mutable std::vector<GraphicObject*> oversizeMarkers_;  // both kinds
    mutable std::vector<GraphicObject*> pendingLines_;
    mutable std::vector<GraphicObject*> pendingParallels_;
    FootprintListener* listener_ = nullptr;
};

}  // namespace orlek
