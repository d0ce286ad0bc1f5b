#pragma once

#include <fx.h>

#include <vector>

namespace orlek::test {

// Widgets of one kind below `root`, in creation order, depth first.
template <class Widget>
std::vector<Widget*> findWidgets(FX::FXWindow* root) {
    std::vector<Widget*> found;
    for (FX::FXWindow* child = root->getFirst(); child; child = child->getNext()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) found.push_back(widget);
        for (auto* deeper : findWidgets<Widget>(child)) found.push_back(deeper);
    }
    return found;
}

}  // namespace orlek::test
