#pragma once

#include <cstdint>

#include "geometry/Point.h"

namespace orlek {

class Painter;

// The root of everything drawn and hit-tested. Every object takes the next
// serial id at construction: a smaller id means an older object.
class GraphicObject {
  public:
    GraphicObject();
    virtual ~GraphicObject() = default;
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;

    virtual void draw(Painter& painter);
    virtual std::uint32_t distanceTo(Point q) const;
    virtual bool isNear(Point q) const;

    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    std::int32_t serialId() const { return serialId_; }
    // Makes this the newest object of all.
    void renumber();

    // The last id handed out (0 before the first object).
    static std::int32_t serialCounter();
    // Restarts the count; for tests and tools that replay a whole session.
    static void resetSerialCounter(std::int32_t value = 0);

  private:
    bool selected_ = false;
    std::int32_t serialId_;
};

}  // namespace orlek
