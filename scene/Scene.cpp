// The scene as a container: its lists and marks, registering constraints,
// removing lines, drawing, and the two drag walks over joined lines.
#include "scene/Scene.h"

#include <algorithm>

namespace orlek {

Scene::Scene(RecognizerParameters& parameters, DrawingList<Line>& lines,
             DrawingList<Constraint>& constraints)
    : parameters_(parameters), lines_(lines), constraints_(constraints) {}

Constraint* Scene::registerConstraint(std::unique_ptr<Constraint> constraint) {
    Constraint* raw = constraints_.append(std::move(constraint));
    raw->attach();
    return raw;
}

void Scene::unregisterConstraint(Constraint* constraint) {
    if (!constraints_.contains(constraint)) return;
    // At rest only the constraints beautify gave up on are marked invalid.
    if (constraint->invalid == 1 && waitingInvalid_ > 0) --waitingInvalid_;
    dropConstraint(constraint);
}

void Scene::dropConstraint(Constraint* constraint) {
    auto owned = constraints_.take(constraint);
    if (!owned) return;
    constraint->detach();
    // Only a walk that is still running (or a lone public walk) lists it here.
    if (!walkedConstraints_.empty()) std::erase(walkedConstraints_, constraint);
}

void Scene::removeLine(Line* line) {
    if (line == nullptr) return;
    while (!line->constraints().empty()) {
        Constraint* constraint = line->constraints().front();
        if (constraints_.contains(constraint)) {
            unregisterConstraint(constraint);
        } else {
            constraint->detach();  // attached without being registered: never loop
        }
    }
    if (lastMoved_ == line) lastMoved_ = nullptr;
    lines_.remove(line);
}

void Scene::forgetDrawing() {
    lastMoved_ = nullptr;
    waitingInvalid_ = 0;
}

void Scene::purgeInvalid() {
    for (auto it = constraints_.begin(); it != constraints_.end();) {
        Constraint* constraint = *it;
        ++it;  // dropping destroys the constraint and its list position
        if (constraint->invalid == 1) dropConstraint(constraint);
    }
    waitingInvalid_ = 0;
}

void Scene::purgeMovedLinesConstraints() {
    // A constraint between two moved lines is listed by both.
    auto& doomed = purgeCandidates_;
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (Constraint* constraint : doomed) {
        if (constraint->invalid == 1 && waitingInvalid_ > 0) --waitingInvalid_;
        constraint->invalid = 1;
    }
    for (Constraint* constraint : doomed) dropConstraint(constraint);
    doomed.clear();
    purgeWaitingGiveUps();
}

void Scene::purgeWaitingGiveUps() {
    if (waitingInvalid_ == 0) return;
    // A constraint is given up on right after it is recognised, so those
    // still waiting sit near the end of the drawing's list: look there first
    // and stop once all are found. Should the drawing have been emptied
    // behind the scene's back, the count is too high and the walk simply
    // goes through the whole list.
    auto& found = purgeCandidates_;
    auto it = constraints_.end();
    while (found.size() < waitingInvalid_ && it != constraints_.begin()) {
        --it;
        if ((*it)->invalid == 1) found.push_back(*it);
    }
    for (Constraint* constraint : found) dropConstraint(constraint);
    found.clear();
    waitingInvalid_ = 0;
}

void Scene::markInvalid(Constraint* constraint) {
    if (constraint->invalid != 1) ++waitingInvalid_;
    constraint->invalid = 1;
}

void Scene::drawConstraints(Painter& painter) {
    for (Constraint* constraint : constraints_) constraint->draw(painter);
}

void Scene::drawLines(Painter& painter) {
    for (Line* line : lines_) line->draw(painter);
}

void Scene::clearVisitedMarks() {
    for (Constraint* constraint : constraints_) constraint->visited = 0;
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
    for (Line* line : lines_) {
        line->moved = 0;
        line->groupMark = 0;
    }
}

bool Scene::hasConstraintOfKind(const Line* line, ConstraintKind kind) const {
    const auto& list = line->constraints();
    return std::any_of(list.begin(), list.end(),
                       [kind](const Constraint* c) { return c->kind() == kind; });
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
        if (constraint->kind() != ConstraintKind::Connection || constraint->visited == 1) continue;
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
        if (constraint->kind() != ConstraintKind::Connection || constraint->visited == 1) continue;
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
