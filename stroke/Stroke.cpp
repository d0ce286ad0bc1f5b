/*
 * Collects a stroke's points, single or walked, through append alone, which keeps the box matching
 * them.
 */
#include "stroke/Stroke.h"

#include "geometry/SegmentWalk.h"

namespace orlek {

void Stroke::append(Point point) {
    if (points_.empty()) {
        // Widening from the initial zeros would stretch a stroke at (50, 60) to the origin.
        minX_ = maxX_ = point.x;
        minY_ = maxY_ = point.y;
    } else {
        if (point.x > maxX_) maxX_ = point.x;
        if (point.y > maxY_) maxY_ = point.y;
        if (point.x < minX_) minX_ = point.x;
        if (point.y < minY_) minY_ = point.y;
    }
    points_.push_back(point);
}

void Stroke::appendSegment(Point from, Point to) {
    const SegmentWalk walk(from, to);
    walk.forEach([this](Point p) { append(p); });
}

// The pointer holds until the next append, which may move the storage.
const Point* Stroke::pointAt(std::uint32_t index) const {
    return index < points_.size() ? &points_[index] : nullptr;
}

}  // namespace orlek
