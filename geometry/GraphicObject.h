#pragma once

#include <cstdint>

#include "graphics/Point.h"

namespace orlek {

class Painter;
class GraphicObject;

// Told whenever an object's place on the canvas may have changed: where it
// is drawn or where it is hit (the drawing's spatial index listens); and
// whenever it looks different in the same place (colour, selection).
class PlaceObserver {
  public:
    virtual void placeChanged(GraphicObject& object) = 0;
    virtual void looksChanged(GraphicObject& object) = 0;

  protected:
    ~PlaceObserver() = default;
};

// Told just before anything a record of the object holds changes: place,
// style, label, selection, marks (the drawing's journal listens, to keep the
// record as it was before).
class RecordObserver {
  public:
    virtual void recordWillChange(GraphicObject& object) = 0;

  protected:
    ~RecordObserver() = default;
};

// The root of everything drawn and hit-tested. An object has serial id 0
// until the drawing numbers it (Drawing::renumber); among numbered objects a
// smaller id means an older object.
class GraphicObject {
  public:
    GraphicObject() = default;
    virtual ~GraphicObject() = default;
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;

    virtual void draw(Painter& painter);
    virtual std::uint32_t distanceTo(Point q) const;
    virtual bool isNear(Point q) const;

    void setSelected(bool selected) {
        if (selected == selected_) return;
        recordWillChange();
        selected_ = selected;
        looksChanged();
    }
    bool isSelected() const { return selected_; }
    std::int32_t serialId() const { return serialId_; }

    // Set by the drawing that holds the object; nullptr outside one.
    void setPlaceObserver(PlaceObserver* observer) { placeObserver_ = observer; }
    const PlaceObserver* placeObserver() const { return placeObserver_; }
    void setRecordObserver(RecordObserver* observer) { recordObserver_ = observer; }

  protected:
    void placeChanged() {
        if (placeObserver_ != nullptr) placeObserver_->placeChanged(*this);
    }
    // Every change of what a record holds calls this first.
    void recordWillChange() {
        if (recordObserver_ != nullptr) recordObserver_->recordWillChange(*this);
    }
    void looksChanged() {
        if (placeObserver_ != nullptr) placeObserver_->looksChanged(*this);
    }

  private:
    friend class Drawing;  // the one place that hands out ids
    PlaceObserver* placeObserver_ = nullptr;
    RecordObserver* recordObserver_ = nullptr;
    bool selected_ = false;
    std::int32_t serialId_ = 0;
};

}  // namespace orlek
