/*
 * Keeps a constraint and its lines' constraint lists in step. Attaching and detaching go through
 * the lines, while attachments_ holds the constraint's position in each list, so that removal
 * needs no search there. The other methods map a line to its partner or endpoint number.
 */
#include "geometry/Constraint.h"

#include "geometry/Line.h"

namespace orlek {

Constraint::Constraint(ConstraintKind kind, Line* a, Line* b) : kind_(kind), lineA_(a), lineB_(b) {}

// Each removeConstraint call must drop an entry from attachments_, or the loop would not end.
Constraint::~Constraint() {
    // A constraint destroyed while still attached leaves no stale entry behind.
    while (!attachments_.empty()) attachments_.front().first->removeConstraint(this);
}

void Constraint::attach() {
    if (lineA_) lineA_->addConstraint(this);
    if (lineB_) lineB_->addConstraint(this);
}

void Constraint::detach() {
    if (lineA_) lineA_->removeConstraint(this);
    if (lineB_) lineB_->removeConstraint(this);
}

Line* Constraint::otherLine(const Line* line) const {
    return line == lineA_ ? lineB_ : lineA_;
}

Line* Constraint::otherObject(const GraphicObject* object) const {
    return object == static_cast<const GraphicObject*>(lineA_) ? lineB_ : lineA_;
}

std::int32_t Constraint::endpointOf(const Line* line) const {
    if (line == lineA_) return endA_;
    if (line == lineB_) return endB_;
    return notMyLine;
}

std::int32_t Constraint::endpointOfObject(const GraphicObject* object) const {
    if (object == static_cast<const GraphicObject*>(lineA_)) return endA_;
    // Without the null test a null object would match a null lineB_ and report endB_.
    if (lineB_ && object == static_cast<const GraphicObject*>(lineB_)) return endB_;
    return notMyObject;
}

void Constraint::recordAttachment(Shape* shape, Position position) {
    attachments_.emplace_back(shape, position);
}

void Constraint::releaseAttachments(Shape* shape, Shape::ConstraintList& list) noexcept {
    for (auto it = attachments_.begin(); it != attachments_.end();) {
        if (it->first == shape) {
            // The list entry goes first, since its position is read from the record erased next.
            list.erase(it->second);
            it = attachments_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace orlek
