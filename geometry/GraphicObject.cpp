/*
 * Neutral defaults: nothing is drawn, the distance is 0, nothing is near.
 */
#include "geometry/GraphicObject.h"

namespace orlek {

void GraphicObject::draw(Painter&) {}

std::uint32_t GraphicObject::distanceTo(Point) const {
    return 0;
}

bool GraphicObject::isNear(Point) const {
    return false;
}

}  // namespace orlek
