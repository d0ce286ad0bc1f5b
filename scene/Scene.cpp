// The scene as a container: its lists and marks, registering constraints,
// removing lines, drawing, and the depth-first walks over joined lines.
#include "scene/Scene.h"

#include "geometry/ConstraintKinds.h"

#include <algorithm>
#include <string>

#include "geometry/ConnectionConstraint.h"
#include "support/Refusal.h"

namespace orlek {

namespace {

const RecognitionSwitches defaultSwitches;

}  // namespace

Scene::Scene(Drawing& drawing)
    : drawing_(drawing), switches_(&defaultSwitches), byKind_(constraintKinds().size()) {}

Constraint* Scene::registerConstraint(std::unique_ptr<Constraint> constraint) {
    if (countingRelations_) {
        if (strokeRelationsLeft_ == 0) {
            throw Refusal("Stroke not kept: it would record more than " +
                          std::to_string(strokeRelationLimit_) + " relations");
        }
        --strokeRelationsLeft_;
    }
    return drawing_.addConstraint(std::move(constraint));
}

void Scene::abandon() {
    countingRelations_ = false;
    lastMoved_ = nullptr;
    worklist_.clear();
    group_.clear();
    unchangedLines_.clear();
    joinedGroup_.clear();
    newLines_.clear();
    walkStack_.clear();
    walkedConstraints_.clear();
    purgeCandidates_.clear();
    for (auto& list : byKind_) list.clear();
    // The work may have left its marks anywhere in the drawing.
    for (Constraint* constraint : drawing_.constraints()) constraint->visited = 0;
    for (Line* line : drawing_.lines()) {
        line->walkMark = 0;
        line->groupMark = 0;
        line->moved = 0;
    }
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

void Scene::dragLine(Line* line, Point delta) {
    translateJoined(line, delta);
    clearWalkedMarks();
}

void Scene::dragEndpoint(Line* line, int endpoint, Point delta) {
    moveJoinedEndpoint(line, endpoint, delta);
    clearWalkedMarks();
}

template <class Step, class Leave>
void Scene::walkDepthFirst(Line* start, int endpoint, Step step, Leave leave) {
    walkStack_.push_back({start, endpoint, start->constraints().begin()});
    while (!walkStack_.empty()) {
        WalkFrame& top = walkStack_.back();
        if (top.next == top.line->constraints().end()) {
            const WalkFrame done = top;
            walkStack_.pop_back();
            leave(done.line, done.endpoint);
            continue;
        }
        Constraint* constraint = *top.next++;
        const WalkTarget next = step(top.line, top.endpoint, constraint);
        if (next.line != nullptr) {
            walkStack_.push_back({next.line, next.endpoint, next.line->constraints().begin()});
        }
    }
}

namespace {

// A joint, or a relation that holds its lines together as one.
bool carriesAlong(const Constraint& constraint) {
    const ConstraintKindRow* row = constraintKindRow(constraint.kind());
    return row != nullptr && row->carriesAlong;
}

}  // namespace

void Scene::translateJoined(Line* line, Point delta) {
    if (line == nullptr) return;
    // Each line translated when the walk leaves it.
    line->walkMark = 1;
    walkDepthFirst(
        line, 0,
        [this](Line* at, int, Constraint* constraint) -> WalkTarget {
            if (!carriesAlong(*constraint) || constraint->visited == 1) return {};
            markVisited(constraint);
            Line* other = constraint->otherLine(at);
            if (other == nullptr || other->walkMark == 1) return {};
            other->walkMark = 1;
            return {other, 0};
        },
        [delta](Line* done, int) {
            done->translate(delta);
            done->walkMark = 0;
        });
}

void Scene::moveJoinedEndpoint(Line* line, int endpoint, Point delta) {
    if (line == nullptr) return;
    // Along the joints at the moving endpoint; each endpoint is moved when the
    // walk leaves its line, the starting line last.
    line->moved = 1;
    line->walkMark = 1;
    walkDepthFirst(
        line, endpoint,
        [this](Line* at, int end, Constraint* constraint) -> WalkTarget {
            if (constraint->kind() != ConstraintKind::connection || constraint->visited == 1) {
                return {};
            }
            markVisited(constraint);
            if (constraint->endpointOf(at) != end) return {};
            Line* other = constraint->otherLine(at);
            if (other == nullptr || other->walkMark == 1) return {};
            other->moved = 1;
            other->walkMark = 1;
            return {other, constraint->endpointOf(other)};
        },
        [this, delta](Line* done, int end) {
            done->walkMark = 0;
            done->moveEndpoint(end, delta);
            lastMoved_ = done;
        });
}

void Scene::collectJoined(std::vector<Line*>& list, Line* line) {
    if (line == nullptr) return;
    // Each line appended when the walk first reaches it; every constraint on
    // the way is marked visited, joint or not.
    line->groupMark = 1;
    list.push_back(line);
    walkDepthFirst(
        line, 0,
        [this, &list](Line* at, int, Constraint* constraint) -> WalkTarget {
            if (constraint->visited != 0) return {};
            markVisited(constraint);
            if (constraint->kind() != ConstraintKind::connection) return {};
            Line* other = constraint->otherLine(at);
            if (other == nullptr || other->groupMark != 0) return {};
            other->groupMark = 1;
            list.push_back(other);
            return {other, 0};
        },
        [](Line*, int) {});
}

}  // namespace orlek
