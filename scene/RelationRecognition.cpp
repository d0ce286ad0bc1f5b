// Recognition: which relations hold between a new line and existing lines,
// or among the lines of one stroke. Creates and registers constraints only;
// no line moves here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "geometry/ConnectionConstraint.h"
#include "scene/RelationRules.h"
#include "scene/Relations.h"
#include "scene/Scene.h"
#include "scene/StrokeContacts.h"
#include "support/Trace.h"
#include "support/TraceTexts.h"

namespace orlek {

namespace {

// Euclidean distance below the tolerance. Points that far apart along one
// axis are not, which spares the square root for nearly every pair.
bool isCloserThan(Point a, Point b, double tolerance) {
    const auto dx = static_cast<double>(static_cast<std::int64_t>(a.x) - b.x);
    const auto dy = static_cast<double>(static_cast<std::int64_t>(a.y) - b.y);
    if (std::fabs(dx) >= tolerance || std::fabs(dy) >= tolerance) return false;
    return segmentLength(a, b) < tolerance;
}

// Some endpoint of one line lies within the tolerance of one of the other's
// along both axes: the cheap half of isCloserThan, which fails without it.
bool endsWithinBox(const Line& lineA, const Line& lineB, double tolerance) {
    for (const Point a : {lineA.p1(), lineA.p2()}) {
        for (const Point b : {lineB.p1(), lineB.p2()}) {
            const auto dx = static_cast<double>(static_cast<std::int64_t>(a.x) - b.x);
            const auto dy = static_cast<double>(static_cast<std::int64_t>(a.y) - b.y);
            if (std::fabs(dx) < tolerance && std::fabs(dy) < tolerance) return true;
        }
    }
    return false;
}

// An end of the fresh line lies within the older line's box grown by the
// tolerance: the cheap half of a test for an end on its body.
bool endsNearBody(const Line& older, const Line& fresh, double tolerance) {
    const double left = std::min(older.p1().x, older.p2().x) - tolerance;
    const double right = std::max(older.p1().x, older.p2().x) + tolerance;
    const double top = std::min(older.p1().y, older.p2().y) - tolerance;
    const double bottom = std::max(older.p1().y, older.p2().y) + tolerance;
    for (const Point end : {fresh.p1(), fresh.p2()}) {
        if (end.x >= left && end.x <= right && end.y >= top && end.y <= bottom) return true;
    }
    return false;
}

// The lines of the drawing that recognizeAgainst does not pass over for the
// fresh line (and a few more), looked up by length and by place instead of
// walking the drawing, in drawing order.
std::vector<Line*> linesThatMayRelate(const Drawing& drawing, const RelationReach& reach,
                                      const Line& fresh) {
    std::vector<Line*> found;
    if (reach.lengths > 0.0) {
        const double length = fresh.length();
        // A pixel to spare around the tolerance for the rounding of the
        // difference; the pass-over test decides.
        found = drawing.linesOfLength(length - reach.lengths - 1.0, length + reach.lengths + 1.0);
    }
    // Lines that pass within a box round the fresh line's ends.
    double around = reach.ends;
    around = std::max(around, reach.body);
    if (reach.acrossGap) around = std::max(around, fresh.length() + jointTolerance);
    if (around > 0.0) {
        const auto r = static_cast<std::int64_t>(std::ceil(around));
        for (const Point end : {fresh.p1(), fresh.p2()}) {
            const std::vector<Line*> near =
                drawing.linesIn({end.x - r, end.y - r, end.x + r, end.y + r});
            found.insert(found.end(), near.begin(), near.end());
        }
        std::sort(found.begin(), found.end(),
                  [](const Line* a, const Line* b) { return a->orderKey() < b->orderKey(); });
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    return found;
}

}  // namespace

template <class Lines>
void Scene::recognizeRelations(const Lines& existing, const std::vector<Line*>& fresh) {
    if constexpr (std::is_same_v<Lines, DrawingList<Line>>) {
        if (fresh.size() == 1 && &existing == &drawing_.lines()) {
            recognizeAgainst(linesThatMayRelate(drawing_, reachOf(*switches_), *fresh.front()),
                             fresh.front());
            return;
        }
    }
    if (fresh.size() == 1) {
        recognizeAgainst(existing, fresh.front());
    } else {
        recognizeAmong(fresh);
    }
}

void Scene::registerStraightness(Line* line, bool announce) {
    for (const RelationRule& rule : relationRules()) {
        if (rule.findOne == nullptr || !isLookedFor(rule, *switches_)) continue;
        if (std::unique_ptr<Constraint> found = rule.findOne(*line, announce)) {
            registerConstraint(std::move(found));
            return;
        }
    }
}

void Scene::relate(Line* older, Line* fresh, const PairSeen& seen) {
    for (const RelationRule& rule : relationRules()) {
        if (rule.findPair == nullptr || !isLookedFor(rule, *switches_)) continue;
        if (std::unique_ptr<Constraint> found = rule.findPair(*older, *fresh, seen, drawing_)) {
            registerConstraint(std::move(found));
        }
    }
}

template <class Lines>
void Scene::recognizeAgainst(const Lines& existing, Line* fresh) {
    trace() << traceText::freshLine;
    registerStraightness(fresh, true);
    // Only the step above can give the fresh line a vertical constraint, so
    // one look serves the whole loop, however many constraints it gains.
    const PairSeen seen{.withinStroke = false,
                        .freshVertical = hasConstraintOfKind(*fresh, ConstraintKind::vertical)};
    // Every relation needs ends that meet or lengths within a tolerance of
    // each other: a pair with neither is passed over before its angles and
    // lengths are worked out, with the same outcome as the tests.
    const double freshLength = fresh->length();
    const RelationReach reach = reachOf(*switches_);
    for (Line* older : existing) {
        if (!(std::fabs(older->length() - freshLength) < reach.lengths) &&
            !(reach.ends > 0.0 && endsWithinBox(*older, *fresh, reach.ends)) &&
            !(reach.body > 0.0 && endsNearBody(*older, *fresh, reach.body)) &&
            !(reach.acrossGap && endsWithinBox(*older, *fresh, freshLength + jointTolerance))) {
            continue;
        }
        relate(older, fresh, seen);
    }
}

void Scene::recognizeAmong(const std::vector<Line*>& fresh) {
    if (fresh.size() > allPairsStrokeLimit) {
        const auto touching = laterTouchingLines(fresh, jointTolerance);
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            registerStraightness(fresh[i], false);
            for (const std::size_t j : touching[i]) relatePair(fresh[i], fresh[j]);
        }
        return;
    }
    for (auto first = fresh.begin(); first != fresh.end(); ++first) {
        Line* earlier = *first;
        registerStraightness(earlier, false);
        for (auto second = first + 1; second != fresh.end(); ++second) relatePair(earlier, *second);
    }
}

// The two kinds of list recognition is called with.
template void Scene::recognizeRelations(const std::vector<Line*>&, const std::vector<Line*>&);
template void Scene::recognizeRelations(const DrawingList<Line>&, const std::vector<Line*>&);

void Scene::relatePair(Line* earlier, Line* later) {
    relate(earlier, later, PairSeen{.withinStroke = true});
}

std::int32_t findConnection(const Line& lineA, const Line& lineB, double tolerance) {
    const Point endsA[] = {lineA.p1(), lineA.p2()};
    const Point endsB[] = {lineB.p1(), lineB.p2()};
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            if (isCloserThan(endsA[i - 1], endsB[j - 1], tolerance)) {
                trace() << traceText::jointFound << lineA.serialId() << traceText::jointAnd
                        << lineB.serialId() << traceText::jointAt << traceText::jointEndA << i
                        << traceText::jointEndB << j;
                return connectionCode({i, j});
            }
        }
    }
    return 0;
}

bool isNearlyHorizontal(const Line& line, double tolerance) {
    const double angle = line.angle();
    trace() << traceText::angle << angle;
    return std::fabs(angle) < tolerance;
}

bool isNearlyVertical(const Line& line, double tolerance) {
    return std::fabs(std::fabs(line.angle()) - 90.0) < tolerance;
}

bool looksParallel(const Line& lineA, const Line& lineB, double tolerance, Drawing& serialIds) {
    // The first angle is kept in single precision, as it always was.
    const auto angleA = static_cast<float>(lineA.angle());
    double difference = std::fabs(static_cast<double>(angleA) - lineB.angle());
    if (difference > 90.0) difference = std::fabs(difference - 180.0);
    if (difference > parallelAngleLimit) return false;

    const Point a1 = lineA.p1();
    const Point a2 = lineA.p2();
    const Point b1 = lineB.p1();
    const Point b2 = lineB.p2();
    const bool crossed = segmentLength(a1, b2) < segmentLength(a2, b2);
    const Point partner1 = crossed ? b2 : b1;
    const Point partner2 = crossed ? b1 : b2;

    if (!similarLength(lineA, lineB, tolerance)) return false;
    // The two connectors were once lines of their own and took serial ids,
    // which later traces show: keep using them up.
    serialIds.takeSerialId();
    serialIds.takeSerialId();
    return std::fabs(segmentLength(a1, partner1) - segmentLength(a2, partner2)) < tolerance;
}

bool similarLength(const Line& lineA, const Line& lineB, double tolerance) {
    return std::fabs(lineA.length() - lineB.length()) < tolerance;
}

bool hasConstraintOfKind(const Line& line, ConstraintKind kind) {
    const auto& list = line.constraints();
    return std::any_of(list.begin(), list.end(),
                       [kind](const Constraint* c) { return c->kind() == kind; });
}

}  // namespace orlek
