/*
 * Holds the table that drives recognition and enforcement: each row ties a switch and reaches to a
 * finder that builds a constraint and a move that makes it hold. The finders return the new
 * constraint unregistered, or nullptr when the relation does not hold, so recording it is left to
 * the caller. Three views are given out: the rows in recognition order, the rows of one stage
 * sorted by rank, and one combined reach for ruling out distant pairs.
 */
#include "scene/RelationRules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "geometry/ConnectionConstraint.h"
#include "geometry/ConstraintKinds.h"
#include "geometry/EqualLengthConstraint.h"
#include "geometry/HorizontalConstraint.h"
#include "geometry/ParallelConstraint.h"
#include "geometry/VerticalConstraint.h"
#include "scene/RefinedRelations.h"
#include "scene/Relations.h"
#include "support/Trace.h"
#include "support/TraceTexts.h"

namespace orlek {

namespace {

std::unique_ptr<Constraint> findJoint(Line& older, Line& fresh, const PairSeen&, Drawing&) {
    // The code depends on argument order: older is A and fresh is B, so older's second end near
    // fresh's first gives 3. The constraint must be built with the lines in that same order.
    const std::int32_t type = findConnection(older, fresh, jointTolerance);
    if (type == 0) return nullptr;
    return std::make_unique<ConnectionConstraint>(&older, &fresh, type);
}

std::unique_ptr<Constraint> findParallel(Line& older, Line& fresh, const PairSeen& seen,
                                         Drawing& drawing) {
    // The test comes first: it uses up serial ids even for a vertical line.
    if (!looksParallel(older, fresh, parallelTolerance, drawing)) return nullptr;
    // The vertical check and the trace apply only against an older line of the drawing; sides of
    // one stroke may be related as parallel even when vertical.
    if (!seen.withinStroke) {
        if (seen.freshVertical) return nullptr;
        trace() << traceText::parallel;
    }
    return std::make_unique<ParallelConstraint>(&older, &fresh);
}

std::unique_ptr<Constraint> findEqualLength(Line& older, Line& fresh, const PairSeen& seen,
                                            Drawing&) {
    // A stroke's own sides are drawn in one go and vary more.
    const double tolerance = seen.withinStroke ? strokeEqualLengthTolerance : equalLengthTolerance;
    // Lengths 25 pixels apart pass within a stroke (limit 30) but fail against an older line
    // (limit 20).
    if (!similarLength(older, fresh, tolerance)) return nullptr;
    return std::make_unique<EqualLengthConstraint>(&older, &fresh);
}

std::unique_ptr<Constraint> findHorizontal(Line& line, bool announce) {
    if (!isNearlyHorizontal(line, straightTolerance)) return nullptr;
    if (announce) trace() << traceText::horizontal;
    return std::make_unique<HorizontalConstraint>(&line);
}

std::unique_ptr<Constraint> findVertical(Line& line, bool announce) {
    if (!isNearlyVertical(line, straightTolerance)) return nullptr;
    if (announce) trace() << traceText::vertical;
    return std::make_unique<VerticalConstraint>(&line);
}

// A relation of the refined mode, between the older line and the fresh one.
template <ConstraintKind kind, bool (*test)(const Line&, const Line&)>
std::unique_ptr<Constraint> findRefined(Line& older, Line& fresh, const PairSeen&, Drawing&) {
    if (!test(older, fresh)) return nullptr;
    // Neither the row nor its make is checked for null, so a kind used with this template must
    // have both in ConstraintKinds.
    return constraintKindRow(kind)->make(&older, &fresh, 0);
}

// Joined lines both held to the axes already meet at a right angle.
bool perpendicularOffAxes(const Line& older, const Line& fresh) {
    // Goes by the constraints recorded on the line, not its angle, so straightness must be
    // registered before this test for the exclusion to work.
    const auto onAxis = [](const Line& line) {
        return hasConstraintOfKind(line, ConstraintKind::horizontal) ||
               hasConstraintOfKind(line, ConstraintKind::vertical);
    };
    // One line held to an axis does not rule the relation out; only both being held does.
    return looksPerpendicular(older, fresh) && !(onAxis(older) && onAxis(fresh));
}

// Row order is the order recognition tries, while rank orders rows only within their stage. A
// reach left out stays 0 and widens nothing, but enabled must be set in every row, since
// isLookedFor reads through it unchecked.
const RelationRule rules[] = {
    {.kind = ConstraintKind::connection,
     .enabled = &RecognitionSwitches::joints,
     .endReach = jointTolerance,
     .findPair = findJoint,
     .stage = Enforcement::join},
    {.kind = ConstraintKind::parallel,
     .enabled = &RecognitionSwitches::parallels,
     .lengthReach = parallelTolerance,
     .findPair = findParallel,
     .stage = Enforcement::fit,
     .rank = 1,
     .fit = alignParallel},
    {.kind = ConstraintKind::equalLength,
     .enabled = &RecognitionSwitches::lengths,
     .lengthReach = equalLengthTolerance,
     .findPair = findEqualLength,
     .stage = Enforcement::fit,
     .rank = 0,
     .announce = traceText::lengthGivenUp,
     .fit = equalizeLength},
    {.kind = ConstraintKind::horizontal,
     .enabled = &RecognitionSwitches::axes,
     .findOne = findHorizontal,
     .stage = Enforcement::straighten,
     .rank = 0,
     .announce = traceText::makingHorizontal,
     .straighten = makeHorizontal},
    {.kind = ConstraintKind::vertical,
     .enabled = &RecognitionSwitches::axes,
     .findOne = findVertical,
     .stage = Enforcement::straighten,
     .rank = 1,
     .announce = traceText::makingVertical,
     .straighten = makeVertical},
    {.kind = ConstraintKind::perpendicular,
     .enabled = &RecognitionSwitches::perpendicular,
     .refinedOnly = true,
     .endReach = jointTolerance,
     .findPair = findRefined<ConstraintKind::perpendicular, perpendicularOffAxes>,
     .stage = Enforcement::fit,
     .rank = 2,
     .fit = makePerpendicular},
    {.kind = ConstraintKind::collinear,
     .enabled = &RecognitionSwitches::collinear,
     .refinedOnly = true,
     .acrossGap = true,
     .findPair = findRefined<ConstraintKind::collinear, looksCollinear>,
     .stage = Enforcement::fit,
     .rank = 3,
     .fit = makeCollinear},
    {.kind = ConstraintKind::pointOnLine,
     .enabled = &RecognitionSwitches::pointOnLine,
     .refinedOnly = true,
     .bodyReach = jointTolerance,
     .findPair = findRefined<ConstraintKind::pointOnLine, looksPointOnLine>,
     .stage = Enforcement::fit,
     .rank = -1,
     .fit = placeEndOnLine},
};

}  // namespace

std::span<const RelationRule> relationRules() {
    return rules;
}

const std::vector<const RelationRule*>& rulesToEnforce(Enforcement stage) {
    static const auto stages = [] {
        // One list per Enforcement value, indexed by its number; a new stage needs a larger array.
        std::array<std::vector<const RelationRule*>, 3> byStage;
        for (const RelationRule& rule : rules) {
            byStage[static_cast<std::size_t>(rule.stage)].push_back(&rule);
        }
        // Equal ranks keep their table order. The fit stage comes out as pointOnLine (-1),
        // equalLength (0), parallel (1), perpendicular (2), collinear (3).
        for (auto& list : byStage) {
            std::stable_sort(
                list.begin(), list.end(),
                [](const RelationRule* a, const RelationRule* b) { return a->rank < b->rank; });
        }
        return byStage;
    }();
    return stages[static_cast<std::size_t>(stage)];
}

RelationReach reachOf(const RecognitionSwitches& switches) {
    RelationReach reach;
    for (const RelationRule& rule : rules) {
        // Rules for a single line have no pair to measure, so they add no reach.
        if (rule.findPair == nullptr || !isLookedFor(rule, switches)) continue;
        // With every switch on but not the refined mode this gives ends 10, lengths 20, body 0 and
        // no gap; the refined mode raises body to 10 and sets acrossGap.
        reach.ends = std::max(reach.ends, rule.endReach);
        reach.lengths = std::max(reach.lengths, rule.lengthReach);
        reach.body = std::max(reach.body, rule.bodyReach);
        reach.acrossGap = reach.acrossGap || rule.acrossGap;
    }
    return reach;
}

}  // namespace orlek
