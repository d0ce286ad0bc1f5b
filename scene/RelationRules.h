#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/Drawing.h"
#include "geometry/Line.h"
#include "scene/LineAdjustments.h"
#include "stroke/RecognitionSwitches.h"

namespace orlek {

// How a relation is made to hold, in the order beautify takes them: first
// lines straightened on their own, then joints, then length and direction
// fitted towards older lines, from whichever end the joints leave free.
enum class Enforcement { straighten, join, fit };

// Where a pair of lines is looked at: a fresh line against an older line of
// the drawing, or two lines of one stroke among themselves.
struct PairSeen {
    bool withinStroke = false;
    // The fresh line has already been found nearly vertical.
    bool freshVertical = false;
};

// How the scene finds and keeps one kind of relation: the switch that turns
// it on, how near a pair must come for it, the test that finds it and the
// move that makes it hold. A new relation is a row here, with its kind's row
// in geometry/ConstraintKinds and its switch in stroke/RecognitionSwitches.
struct RelationRule {
    ConstraintKind kind = ConstraintKind::connection;
    bool RecognitionSwitches::*enabled = nullptr;
    // Looked for in the refined mode only.
    bool refinedOnly = false;
    // Pair relations: how far apart the lines' ends (pixels, Euclidean) or
    // their lengths (pixels) may be, at most, for the relation to hold; 0
    // when it does not ask for that. Recognition passes over a pair within
    // no enabled rule's reach before any test is made.
    double endReach = 0.0;
    double lengthReach = 0.0;
    // How far an end of the fresh line may be from the older line's body
    // (pixels); and whether the lines may lie apart along one line, the gap
    // up to the fresh line's length.
    double bodyReach = 0.0;
    bool acrossGap = false;
    // One line on its own: the relation found (announced in the trace when
    // `announce`), or nullptr. The first single rule that holds is the
    // line's only one.
    std::unique_ptr<Constraint> (*findOne)(Line& line, bool announce) = nullptr;
    // A pair: the relation found between the older line and the fresh one,
    // or nullptr. `drawing` hands out the serial ids a test may use up.
    std::unique_ptr<Constraint> (*findPair)(Line& older, Line& fresh, const PairSeen& seen,
                                            Drawing& drawing) = nullptr;
    Enforcement stage = Enforcement::fit;
    // Order within the stage.
    int rank = 0;
    // The trace line as a line is straightened, or as a fit is given up on
    // (none when empty).
    std::string_view announce = {};
    void (*straighten)(Line& line) = nullptr;
    void (*fit)(const Line& older, Line& newer, AdjustMode mode) = nullptr;
};

// Every rule, in the order recognition tries them.
std::span<const RelationRule> relationRules();
// Whether recognition looks for the rule's relation under the switches.
inline bool isLookedFor(const RelationRule& rule, const RecognitionSwitches& switches) {
    return switches.*rule.enabled && (!rule.refinedOnly || switches.refined);
}
// The rules of one stage of beautify, in its order.
const std::vector<const RelationRule*>& rulesToEnforce(Enforcement stage);

// How near a pair must come for some enabled rule: the largest reaches.
struct RelationReach {
    double ends = 0.0;
    double lengths = 0.0;
    double body = 0.0;
    bool acrossGap = false;
};
RelationReach reachOf(const RecognitionSwitches& switches);

}  // namespace orlek
