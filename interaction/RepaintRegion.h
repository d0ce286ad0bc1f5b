#pragma once

#include <cstddef>
#include <vector>

#include "geometry/SpatialIndex.h"

namespace orlek {

// The part of the canvas that must be repainted because the drawing changed
// there since the last repaint: a few boxes of canvas pixels. Boxes that
// meet are merged; past a handful, everything becomes one box, so that a
// change touching many places costs one repaint of their surroundings.
class RepaintRegion final : public FootprintListener {
  public:
    static constexpr std::size_t maximumBoxes = 8;

    void footprintTouched(const PixelBox& box) override { add(box); }

    void add(const PixelBox& box);
    bool empty() const { return boxes_.empty(); }
    const std::vector<PixelBox>& boxes() const { return boxes_; }
    // The boxes, leaving the region empty.
    std::vector<PixelBox> take();
    void clear() { boxes_.clear(); }

  private:
    std::vector<PixelBox> boxes_;
};

}  // namespace orlek
