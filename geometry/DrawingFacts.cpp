#include "geometry/DrawingFacts.h"

#include <algorithm>

#include "geometry/ConstraintKinds.h"

namespace orlek {

namespace {

bool isJoint(const Constraint& constraint) {
    return markerOf(constraint) == ConstraintMarker::joint;
}

}  // namespace

void DrawingFacts::add(Line& line) {
    remove(line);
    lines_.emplace(&line, lengths_.emplace(line.length(), &line));
    noteSelection(line);
}

void DrawingFacts::add(const Constraint& constraint) {
    if (isJoint(constraint)) ++jointCount_;
}

void DrawingFacts::remove(Line& line) {
    const auto found = lines_.find(&line);
    if (found == lines_.end()) return;
    lengths_.erase(found->second);
    lines_.erase(found);
    std::erase(selected_, &line);
}

void DrawingFacts::remove(const Constraint& constraint) {
    if (isJoint(constraint) && jointCount_ > 0) --jointCount_;
}

void DrawingFacts::clear() {
    lengths_.clear();
    lines_.clear();
    selected_.clear();
    jointCount_ = 0;
}

void DrawingFacts::recordChanged(GraphicObject& object) {
    const auto found = lines_.find(&object);
    if (found == lines_.end()) return;
    auto& line = static_cast<Line&>(object);
    // A line dragged whole keeps its length and its place here.
    if (const double length = line.length(); length != found->second->first) {
        auto node = lengths_.extract(found->second);
        node.key() = length;
        found->second = lengths_.insert(std::move(node));
    }
    noteSelection(line);
}

void DrawingFacts::noteSelection(Line& line) {
    const auto listed = std::find(selected_.begin(), selected_.end(), &line);
    if (line.isSelected() && listed == selected_.end()) selected_.push_back(&line);
    if (!line.isSelected() && listed != selected_.end()) selected_.erase(listed);
}

void DrawingFacts::linesOfLength(double low, double high, std::vector<Line*>& out) const {
    out.clear();
    for (auto it = lengths_.lower_bound(low); it != lengths_.end() && it->first <= high; ++it) {
        out.push_back(it->second);
    }
}

}  // namespace orlek
