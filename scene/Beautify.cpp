// Beautification: make one line satisfy its constraints towards older lines,
// straightening it, snapping it onto its joints, then fitting length and
// direction.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/ConnectionConstraint.h"
#include "graphics/CoordinateRange.h"
#include "scene/LineAdjustments.h"
#include "scene/RelationRules.h"
#include "scene/Scene.h"
#include "support/Trace.h"
#include "support/TraceTexts.h"

namespace orlek {

namespace {

// The first connection, in registration order, that joins each endpoint of
// a line to an older line. A line's own list is in registration order, and
// beautify never adds or removes constraints, so these stay the same for a
// whole beautify; only their applied marks change.
struct OlderJoints {
    std::array<const Constraint*, 2> first{nullptr, nullptr};

    explicit OlderJoints(const Line* line) {
        for (const Constraint* c : line->constraints()) {
            if (c->kind() != ConstraintKind::connection) continue;
            const std::int32_t end = c->endpointOf(line);
            if (end != 1 && end != 2) continue;
            if (first[end - 1] != nullptr) continue;
            const Line* other = c->otherLine(line);
            if (other != nullptr && other->serialId() < line->serialId()) first[end - 1] = c;
            if (first[0] != nullptr && first[1] != nullptr) break;
        }
    }

    JointState state(int endpoint) const {
        if (endpoint != 1 && endpoint != 2) return JointState::free;
        const Constraint* joint = first[endpoint - 1];
        if (joint == nullptr) return JointState::free;
        return joint->applied != 0 ? JointState::fixed : JointState::pending;
    }
};

// Which endpoint of the newer line must stay, from the states of its two
// endpoints; empty when both are held fast and nothing may move.
std::optional<AdjustMode> adjustModeFor(JointState end1, JointState end2) {
    if (end1 == JointState::fixed) {
        if (end2 == JointState::fixed) return std::nullopt;
        return AdjustMode::keepEndpoint1;
    }
    if (end2 != JointState::free) return AdjustMode::keepEndpoint2;
    if (end1 == JointState::pending) return AdjustMode::keepEndpoint1;
    return AdjustMode::aroundMidpoint;
}

std::string formatPoint(Point p) {
    return std::string(traceText::point) + std::to_string(p.x) +
           std::string(traceText::pointComma) + std::to_string(p.y);
}

}  // namespace

void Scene::beautify(Line* line) {
    // One look at the list sorts it by kind, in list order; each pass then
    // sees the constraints it would have found walking the whole list.
    for (auto& bucket : byKind_) bucket.clear();
    for (Constraint* c : line->constraints()) {
        const auto kind = static_cast<std::size_t>(c->kind());
        if (kind >= 1 && kind <= byKind_.size() && c->applied == 0) byKind_[kind - 1].push_back(c);
    }
    const auto pass = [this](ConstraintKind kind) -> const std::vector<Constraint*>& {
        return byKind_[static_cast<std::size_t>(kind) - 1];
    };

    // Straightening: a line listed twice is dealt with once.
    for (const RelationRule* rule : rulesToEnforce(Enforcement::straighten)) {
        for (Constraint* c : pass(rule->kind)) {
            if (c->applied != 0) continue;
            c->setApplied(1);
            trace() << rule->announce;
            rule->straighten(*line);
        }
    }

    const OlderJoints joints(line);
    for (const RelationRule* rule : rulesToEnforce(Enforcement::join)) {
        for (Constraint* c : pass(rule->kind)) {
            Line* other = c->otherLine(line);
            if (c->applied != 0 || other == nullptr || other->serialId() >= line->serialId()) {
                continue;
            }
            trace() << traceText::fixingJoint << c->connectionType();
            trace() << traceText::jointWith << other->serialId();
            const std::int32_t end = c->endpointOf(line);
            const JointState otherEnd = joints.state(end == 1 ? 2 : 1);
            // A fast other end must stay: then only this joint's endpoint moves.
            connectLines(*other, *line, c->connectionType(),
                         otherEnd == JointState::fixed ? end : 0);
            c->setApplied(1);
        }
    }

    // No connection changes below, so the joint states hold for every fit.
    const std::optional<AdjustMode> mode = adjustModeFor(joints.state(1), joints.state(2));
    // Length, then direction, towards each older line; with both ends held
    // fast nothing may move, and the constraint is given up on (saying so
    // when the rule has words for it).
    for (const RelationRule* rule : rulesToEnforce(Enforcement::fit)) {
        for (Constraint* c : pass(rule->kind)) {
            const Line* other = c->otherLine(line);
            if (c->applied != 0 || c->invalid == 1 || other == nullptr ||
                other->serialId() >= line->serialId()) {
                continue;
            }
            if (mode) {
                rule->fit(*other, *line, *mode);
            } else {
                if (!rule->announce.empty()) trace() << rule->announce;
                markInvalid(c);
            }
            c->setApplied(1);
        }
    }
    for (auto& bucket : byKind_) bucket.clear();
}

JointState jointState(const Line& line, int endpoint) {
    return OlderJoints(&line).state(endpoint);
}

void connectLines(const Line& older, Line& newer, std::int32_t connectionType, int movingEnd) {
    const JointEnds ends = connectionEnds(connectionType);
    const Point onOlder = ends.a == 1 ? older.p1() : older.p2();
    const Point onNewer = *newer.endpoint(ends.b);
    trace() << traceText::connecting;
    tracePoint(onOlder);
    tracePoint(onNewer);
    const Point shift = vectorBetween(onNewer, onOlder);
    trace() << traceText::connectCode << connectionType << traceText::connectShift
            << formatPoint(shift);
    if (movingEnd == 0) {
        newer.translate(shift);
    } else {
        newer.moveEndpoint(movingEnd, shift);
    }
}

void makeHorizontal(Line& line) {
    const Point mid = line.midpoint();
    const double half = line.length() / 2.0;
    const std::int32_t left = truncateToInt32(mid.x - half);
    const std::int32_t right = truncateToInt32(mid.x + half);
    // Endpoint 1 stays on the side it was on.
    const bool ascending = line.p1().x < line.p2().x;
    line.setEndpoint(1, Point{ascending ? left : right, mid.y});
    line.setEndpoint(2, Point{ascending ? right : left, mid.y});
}

void makeVertical(Line& line) {
    const Point mid = line.midpoint();
    const double half = line.length() / 2.0;
    const std::int32_t top = truncateToInt32(mid.y - half);
    const std::int32_t bottom = truncateToInt32(mid.y + half);
    const bool descending = line.p1().y < line.p2().y;
    line.setEndpoint(1, Point{mid.x, descending ? top : bottom});
    line.setEndpoint(2, Point{mid.x, descending ? bottom : top});
}

Point vectorBetween(Point from, Point to) {
    return to - from;
}

void tracePoint(Point point) {
    trace() << formatPoint(point);
}

}  // namespace orlek
