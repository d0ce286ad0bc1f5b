#include "geometry/Shape.h"

#include <algorithm>

#include "geometry/Constraint.h"

namespace orlek {

Shape::~Shape() {
    // Constraints still listed here must not keep handles into a dead list.
    while (!constraints_.empty()) removeConstraint(constraints_.front());
}

std::uint32_t Shape::endpointDistance(Point) {
    return 0;
}
int Shape::endpointGrabbedAt(Point) const {
    return 0;
}
bool Shape::isNearEndpoint(Point) {
    return false;
}
void Shape::translate(Point) {}
void Shape::moveEndpoint(int, Point) {}
void Shape::setEndpoint(int, Point) {}
Point* Shape::endpoint(int) {
    return nullptr;
}
Point* Shape::otherEndpoint(int) {
    return nullptr;
}

void Shape::setLabel(std::string_view text) {
    recordWillChange();
    label_ = truncateUtf8(text, maxLabelBytes);
    placeChanged();
}

std::uint8_t Shape::takeGrabbedEndpoint() {
    const std::uint8_t which = grabbedEndpoint_;
    grabbedEndpoint_ = 0;
    return which;
}

void Shape::addConstraint(Constraint* constraint, const Constraint* before) {
    auto at = before != nullptr ? std::find(constraints_.begin(), constraints_.end(), before)
                                : constraints_.end();
    addConstraint(constraint, at);
}

void Shape::addConstraint(Constraint* constraint, ConstraintList::const_iterator at) {
    const auto position = constraints_.insert(at, constraint);
    try {
        constraint->recordAttachment(this, position);
    } catch (...) {
        // Listed but not remembered, it could never be taken off again.
        constraints_.erase(position);
        throw;
    }
}

void Shape::removeConstraint(Constraint* constraint) {
    // The constraint remembers where it sits in this list: no search needed.
    constraint->releaseAttachments(this, constraints_);
}

std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to a character start.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

}  // namespace orlek
