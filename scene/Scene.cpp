// The scene as a container: its lists and marks, registering constraints,
// removing lines, drawing, and the two drag walks over joined lines.
#include "scene/Scene.h"

#include <algorithm>

#include "geometry/ConnectionConstraint.h"

namespace orlek {

namespace {

const RecognitionSwitches defaultSwitches;

}  // namespace

Scene::Scene(Drawing& drawing) : drawing_(drawing), switches_(&defaultSwitches) {}

Constraint* Scene::registerConstraint(std::unique_ptr<Constraint> constraint) {
    return drawing_.addConstraint(std::move(constraint));
}

void Scene::unregisterConstraint(Constraint* constraint) {
    dropConstraint(constraint);
}

void Scene::dropConstraint(Constraint* constraint) {
    if (!drawing_.contains(constraint)) return;
    drawing_.removeConstraint(constraint);
    // Only a walk that is still running (or a lone public walk) lists it here.
    if (!walkedConstraints_.empty()) std::erase(walkedConstraints_, constraint);
}

void Scene::removeLine(Line* line) {
    if (line == nullptr) return;
    if (!walkedConstraints_.empty()) {
        for (Constraint* constraint : line->constraints()) {
            std::erase(walkedConstraints_, constraint);
        }
    }
    if (lastMoved_ == line) lastMoved_ = nullptr;
    drawing_.removeLine(line);
}

void Scene::clear() {
    lastMoved_ = nullptr;
    drawing_.clear();
}

void Scene::purgeInvalid() {
    const DrawingList<Constraint>& constraints = drawing_.constraints();
    for (auto it = constraints.begin(); it != constraints.end();) {
        Constraint* constraint = *it;
        ++it;  // dropping destroys the constraint and its list position
        if (constraint->invalid == 1) dropConstraint(constraint);
    }
}

void Scene::purgeMovedLinesConstraints() {
    // A constraint between two moved lines is listed by both.
    auto& doomed = purgeCandidates_;
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (Constraint* constraint : doomed) drawing_.markInvalid(constraint);
    for (Constraint* constraint : doomed) dropConstraint(constraint);
    doomed.clear();
    purgeWaitingGiveUps();
}

void Scene::purgeWaitingGiveUps() {
    const std::size_t waiting = drawing_.invalidCount();
    if (waiting == 0) return;
    // A constraint is given up on right after it is recognised, so those
    // still waiting sit near the end of the drawing's list: look there first
    // and stop once all are found.
    auto& found = purgeCandidates_;
    const DrawingList<Constraint>& constraints = drawing_.constraints();
    auto it = constraints.end();
    while (found.size() < waiting && it != constraints.begin()) {
        --it;
        if ((*it)->invalid == 1) found.push_back(*it);
    }
    for (Constraint* constraint : found) dropConstraint(constraint);
    found.clear();
}

void Scene::markInvalid(Constraint* constraint) {
    drawing_.markInvalid(constraint);
}

void Scene::drawConstraints(Painter& painter) {
    // Only joints draw anything; the rest (equal lengths, mostly, in a big
    // drawing) would be walked for nothing.
    for (Constraint* constraint : drawing_.joints()) constraint->draw(painter);
}

void Scene::drawLines(Painter& painter) {
    for (Line* line : drawing_.lines()) line->draw(painter);
}

void Scene::drawConstraintsIn(Painter& painter, const PixelBox& box) {
    for (Constraint* constraint : drawing_.jointsIn(box)) constraint->draw(painter);
}

void Scene::drawLinesIn(Painter& painter, const PixelBox& box) {
    for (Line* line : drawing_.linesIn(box)) line->draw(painter);
}

bool Scene::followJointsIn(const PixelBox& box) {
    bool moved = false;
    for (Constraint* constraint : drawing_.jointsIn(box)) {
        moved = static_cast<ConnectionConstraint*>(constraint)->followLine() || moved;
    }
    return moved;
}

void Scene::clearVisitedMarks() {
    for (Constraint* constraint : drawing_.constraints()) constraint->visited = 0;
    walkedConstraints_.clear();
}

void Scene::markVisited(Constraint* constraint) {
    constraint->visited = 1;
    walkedConstraints_.push_back(constraint);
}

void Scene::clearWalkedMarks() {
    // Outside a walk no visited mark is set, so clearing those this walk set
    // clears them all, at the cost of the walk rather than of the drawing.
    for (Constraint* constraint : walkedConstraints_) constraint->visited = 0;
    walkedConstraints_.clear();
}

void Scene::clearLineMarks() {
    for (Line* line : drawing_.lines()) {
        line->moved = 0;
        line->groupMark = 0;
    }
}

bool Scene::dragLine(Line* line, Point delta) {
    translateJoined(line, delta);
    clearWalkedMarks();
    return true;
}

bool Scene::dragEndpoint(Line* line, int endpoint, Point delta) {
    moveJoinedEndpoint(line, endpoint, delta);
    clearWalkedMarks();
    return true;
}

void Scene::translateJoined(Line* line, Point delta) {
    if (line == nullptr) return;
    // Depth first, each line translated when the walk leaves it.
    line->walkMark = 1;
    walkStack_.push_back({line, 0, line->constraints().begin()});
    while (!walkStack_.empty()) {
        WalkFrame& top = walkStack_.back();
        if (top.next == top.line->constraints().end()) {
            Line* done = top.line;
            walkStack_.pop_back();
            done->translate(delta);
            done->walkMark = 0;
            continue;
        }
        Constraint* constraint = *top.next++;
        if (constraint->kind() != ConstraintKind::connection || constraint->visited == 1) continue;
        markVisited(constraint);
        Line* other = constraint->otherLine(top.line);
        if (other != nullptr && other->walkMark != 1) {
            other->walkMark = 1;
            walkStack_.push_back({other, 0, other->constraints().begin()});
        }
    }
}

void Scene::moveJoinedEndpoint(Line* line, int endpoint, Point delta) {
    if (line == nullptr) return;
    // Depth first along the joints at the moving endpoint; each endpoint is
    // moved when the walk leaves its line, the starting line last.
    line->moved = 1;
    line->walkMark = 1;
    walkStack_.push_back({line, endpoint, line->constraints().begin()});
    while (!walkStack_.empty()) {
        WalkFrame& top = walkStack_.back();
        if (top.next == top.line->constraints().end()) {
            const WalkFrame done = top;
            walkStack_.pop_back();
            done.line->walkMark = 0;
            done.line->moveEndpoint(done.endpoint, delta);
            lastMoved_ = done.line;
            continue;
        }
        Constraint* constraint = *top.next++;
        if (constraint->kind() != ConstraintKind::connection || constraint->visited == 1) continue;
        markVisited(constraint);
        if (constraint->endpointOf(top.line) != top.endpoint) continue;
        Line* other = constraint->otherLine(top.line);
        if (other != nullptr && other->walkMark != 1) {
            const int otherEnd = constraint->endpointOf(other);
            other->moved = 1;
            other->walkMark = 1;
            walkStack_.push_back({other, otherEnd, other->constraints().begin()});
        }
    }
}

}  // namespace orlek
