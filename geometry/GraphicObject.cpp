#include "geometry/GraphicObject.h"

namespace orlek {

namespace {
// One counter for the whole program; never reset by Clear screen.
std::int32_t counter = 0;
}  // namespace

GraphicObject::GraphicObject() : serialId_(++counter) {}

void GraphicObject::draw(Painter&) {}

std::uint32_t GraphicObject::distanceTo(Point) const {
    return 0;
}

bool GraphicObject::isNear(Point) const {
    return false;
}

void GraphicObject::renumber() {
    serialId_ = ++counter;
}

std::int32_t GraphicObject::serialCounter() {
    return counter;
}

void GraphicObject::resetSerialCounter(std::int32_t value) {
    counter = value;
}

}  // namespace orlek
