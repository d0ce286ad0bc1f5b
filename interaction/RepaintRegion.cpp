#include "interaction/RepaintRegion.h"

#include <utility>

namespace orlek {

namespace {

// Touching boxes merge too: two repaints side by side cost more than one.
bool meet(const PixelBox& a, const PixelBox& b) {
    return a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1 &&
           b.top <= a.bottom + 1;
}

}  // namespace

void RepaintRegion::add(const PixelBox& box) {
    if (box.empty()) return;
    PixelBox grown = box;
    // Each merge can make the box meet others it missed before.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            if (!meet(boxes_[i], grown)) continue;
            grown = grown.unitedWith(boxes_[i]);
            boxes_[i] = boxes_.back();
            boxes_.pop_back();
            merged = true;
            break;
        }
    }
    boxes_.push_back(grown);
    if (boxes_.size() > maximumBoxes) {
        PixelBox all;
        for (const PixelBox& b : boxes_) all = all.unitedWith(b);
        boxes_.assign(1, all);
    }
}

std::vector<PixelBox> RepaintRegion::take() {
    return std::exchange(boxes_, {});
}

}  // namespace orlek
