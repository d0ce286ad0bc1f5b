// The two moments the drawing changes shape: a finished stroke handed over,
// and an endpoint drag let go. Both compare the changed lines with the
// figure they are joined to, then beautify them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/ConnectionConstraint.h"
#include "scene/Relations.h"
#include "scene/Scene.h"
#include "scene/StrokeContacts.h"
#include "support/Trace.h"
#include "support/TraceTexts.h"

namespace orlek {

void Scene::addLine(std::unique_ptr<Line> line) {
    if (line) {
        worklist_.push_back(line.get());
        newLines_.push_back(std::move(line));
        return;
    }
    if (worklist_.empty()) return;
    strokeRelationsLeft_ = strokeRelationLimit_;
    countingRelations_ = true;
    // Only the stroke's first line decides which figure it belongs to; with
    // joints off it belongs to none.
    Line* touched =
        switches_->joints ? findConnectedLine(worklist_.front(), jointTolerance) : nullptr;
    if (touched != nullptr) {
        joinedGroup_.clear();
        collectJoined(joinedGroup_, touched);
        clearLineMarks();
        clearWalkedMarks();
        std::vector<Line*> single(1);
        if (worklist_.size() > allPairsStrokeLimit) {
            // Each line against the figure and the stroke's earlier lines it
            // touches, in stroke order.
            const std::size_t figureSize = joinedGroup_.size();
            std::vector<std::vector<std::size_t>> earlierTouching(worklist_.size());
            const auto later = laterTouchingLines(worklist_, jointTolerance);
            for (std::size_t i = 0; i < later.size(); ++i) {
                for (const std::size_t j : later[i]) earlierTouching[j].push_back(i);
            }
            for (std::size_t k = 0; k < worklist_.size(); ++k) {
                joinedGroup_.resize(figureSize);
                for (const std::size_t i : earlierTouching[k]) joinedGroup_.push_back(worklist_[i]);
                single.front() = worklist_[k];
                recognizeRelations(joinedGroup_, single);
            }
        } else {
            for (Line* fresh : worklist_) {
                single.front() = fresh;
                recognizeRelations(joinedGroup_, single);
                joinedGroup_.push_back(fresh);
            }
        }
        joinedGroup_.clear();
    } else {
        recognizeRelations(drawing_.lines(), worklist_);
    }
    if (switches_->refined && switches_->joints) closeFigure();
    // Beautification gives up on constraints; it records none.
    countingRelations_ = false;
    trace() << traceText::newObjects << worklist_.size();

    // Each new line adapts to the lines before it, new ones included.
    for (auto& owned : newLines_) {
        beautify(drawing_.addLine(std::move(owned)));
    }
    newLines_.clear();
    worklist_.clear();
}

void Scene::closeFigure() {
    if (worklist_.size() < 3) return;
    Line* first = worklist_.front();
    Line* last = worklist_.back();
    if (!(last->p2() == first->p1())) return;
    for (const Constraint* c : last->constraints()) {
        if (c->kind() == ConstraintKind::connection && c->otherLine(last) == first) return;
    }
    // The first line is the older: its endpoint 1 meets the last line's 2.
    registerConstraint(std::make_unique<ConnectionConstraint>(first, last, 2));
}

Line* Scene::findConnectedLine(Line* line, double tolerance) {
    // Only a line with an endpoint within the tolerance of one of this one's,
    // along both axes, can meet it: those are near its ends, and the first
    // of them in drawing order that meets it is the first line that does.
    const auto reach = static_cast<std::int64_t>(std::ceil(tolerance));
    std::vector<Line*> candidates;
    for (const Point end : {line->p1(), line->p2()}) {
        const std::vector<Line*> near =
            drawing_.linesIn({end.x - reach, end.y - reach, end.x + reach, end.y + reach});
        candidates.insert(candidates.end(), near.begin(), near.end());
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Line* a, const Line* b) { return a->orderKey() < b->orderKey(); });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (Line* candidate : candidates) {
        if (findConnection(*candidate, *line, tolerance) > 0) return candidate;
    }
    return nullptr;
}

void Scene::reviseAfterDrag() {
    if (lastMoved_ == nullptr) return;
    clearWalkedMarks();
    collectJoined(group_, lastMoved_);
    clearWalkedMarks();
    splitMovedGroup();
    rerecognizeMoved();
    // Nothing reads these lists until the next revision; empty, they cannot
    // point at a line deleted in between.
    unchangedLines_.clear();
    lastMoved_ = nullptr;
}

void Scene::splitMovedGroup() {
    worklist_.clear();
    unchangedLines_.clear();
    purgeCandidates_.clear();
    for (Line* line : group_) {
        line->groupMark = 0;
        if (line->moved == 1) {
            line->moved = 0;
            // Marked invalid and taken out together, below.
            for (Constraint* constraint : line->constraints()) {
                purgeCandidates_.push_back(constraint);
            }
            worklist_.push_back(line);
        } else {
            unchangedLines_.push_back(line);
        }
    }
    purgeMovedLinesConstraints();
}

void Scene::rerecognizeMoved() {
    group_.clear();
    std::vector<Line*> single(1);
    for (Line* line : worklist_) {
        // The newest line adapts to the others, never the reverse.
        drawing_.renumber(*line);
        single.front() = line;
        recognizeRelations(unchangedLines_, single);
        unchangedLines_.push_back(line);
    }
    for (Line* line : worklist_) beautify(line);
    group_.clear();
    worklist_.clear();
}

}  // namespace orlek
