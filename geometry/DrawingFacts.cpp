/*
 * Keeps lines sorted by length, a list of the selected ones and a count of joints, so that
 * questions about them need no walk over the drawing. A coming change only queues its line; the
 * next question about lines reads it again. Each line's entry holds an iterator into the length
 * map, so the two must change together.
 */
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
    // Without this, adding a line twice would leave its old length node behind with no entry
    // pointing to it.
    remove(line);
    // All or nothing: out of memory, the line is not listed anywhere here.
    const auto place = lengths_.emplace(line.length(), &line);
    try {
        lines_.emplace(&line, Entry{place});
        noteSelection(line);
    } catch (...) {
        lines_.erase(&line);
        lengths_.erase(place);
        throw;
    }
}

void DrawingFacts::add(const Constraint& constraint) {
    if (isJoint(constraint)) ++jointCount_;
}

void DrawingFacts::remove(Line& line) {
    const auto found = lines_.find(&line);
    if (found == lines_.end()) return;
    lengths_.erase(found->second.place);
    lines_.erase(found);
    std::erase(selected_, &line);
}

void DrawingFacts::remove(const Constraint& constraint) {
    // The count is unsigned, so going below 0 would wrap to a huge number.
    if (isJoint(constraint) && jointCount_ > 0) --jointCount_;
}

void DrawingFacts::clear() {
    lengths_.clear();
    lines_.clear();
    selected_.clear();
    stale_.clear();
    jointCount_ = 0;
}

void DrawingFacts::willChange(GraphicObject& object) {
    const auto found = lines_.find(&object);
    if (found == lines_.end() || found->second.stale) return;
    // Queued before it is flagged: if push_back throws, a later call can still queue the line. The
    // cast holds because the keys of lines_ are all lines.
    stale_.push_back(static_cast<Line*>(&object));
    found->second.stale = true;
}

void DrawingFacts::refresh() const {
    for (Line* line : stale_) {
        // A removed line stays in stale_, so its pointer serves only as a key until found here.
        const auto found = lines_.find(line);
        if (found == lines_.end() || !found->second.stale) continue;
        // Out of memory here, the line stays stale and is read again later.
        noteSelection(*line);
        found->second.stale = false;
        // A line dragged whole keeps its length and its place here; moving
        // a node allocates nothing.
        if (const double length = line->length(); length != found->second.place->first) {
            auto node = lengths_.extract(found->second.place);
            node.key() = length;
            found->second.place = lengths_.insert(std::move(node));
        }
    }
    stale_.clear();
}

void DrawingFacts::noteSelection(Line& line) const {
    const auto listed = std::find(selected_.begin(), selected_.end(), &line);
    if (line.isSelected() && listed == selected_.end()) selected_.push_back(&line);
    if (!line.isSelected() && listed != selected_.end()) selected_.erase(listed);
}

void DrawingFacts::linesOfLength(double low, double high, std::vector<Line*>& out) const {
    refresh();
    out.clear();
    // Both ends count: lengths 2, 3, 5 and 6 asked for [3, 5] give 3 and 5.
    for (auto it = lengths_.lower_bound(low); it != lengths_.end() && it->first <= high; ++it) {
        out.push_back(it->second);
    }
}

}  // namespace orlek
