#pragma once

#include <cstdint>

#include "geometry/Point.h"

namespace orlek {

class Painter;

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

    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    std::int32_t serialId() const { return serialId_; }

  private:
    friend class Drawing;  // the one place that hands out ids
    bool selected_ = false;
    std::int32_t serialId_ = 0;
};

}  // namespace orlek
