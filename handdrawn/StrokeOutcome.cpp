/*
 * Runs pointer positions through segmenting and a scene over an empty drawing, then measures the
 * lines left in that drawing. The measures build on each other: a figure must be closed before its
 * right angles are looked at, and both walk the lines in the drawing's list order with the last
 * followed by the first. meetsIntent then compares the outcome with what the generated stroke was
 * meant to be.
 */
#include "handdrawn/StrokeOutcome.h"

#include <cmath>
#include <numbers>

#include <memory>

#include "geometry/Constraint.h"
#include "geometry/Drawing.h"
#include "geometry/Line.h"
#include "scene/Scene.h"
#include "stroke/RecognizerParameters.h"
#include "stroke/StrokeSegmenter.h"

namespace orlek {

namespace {

bool joinedAtEnds(const Line* a, const Line* b) {
    for (const Constraint* c : b->constraints()) {
        if (c->kind() == ConstraintKind::connection && c->otherLine(b) == a) {
            // Any pairing of ends will do, but the points must be equal to the pixel. Lines
            // connected elsewhere than at their ends do not count.
            return a->p2() == b->p1() || a->p2() == b->p2() || a->p1() == b->p1() ||
                   a->p1() == b->p2();
        }
    }
    return false;
}

}  // namespace

StrokeOutcome recognizeDrawnStroke(const std::vector<Point>& positions,
                                   const RecognitionSwitches& switches) {
    RecognizerParameters parameters;
    Drawing drawing;
    StrokeSegmenter segmenter(parameters);
    segmenter.setSwitches(switches);
    Scene scene(drawing);
    scene.setSwitches(switches);

    // As the window hands a released stroke over.
    const Stroke stroke = strokeThrough(positions);
    segmenter.segment(stroke);
    while (std::unique_ptr<Line> line = segmenter.nextLine()) {
        drawing.renumber(*line);
        if (line->length() <= 0.0) continue;
        scene.addLine(std::move(line));
    }
    // Sent once after the last line, and also when the segmenter gave no line. The drawing is read
    // only after this call.
    scene.addLine(nullptr);

    StrokeOutcome outcome;
    std::vector<const Line*> drawn;
    for (const Line* line : drawing.lines()) {
        drawn.push_back(line);
        outcome.lines.push_back({line->p1(), line->p2()});
    }
    // An empty drawing counts as not upright, though no line in it leans.
    outcome.allAxis = !drawn.empty();
    for (const Line* line : drawn) {
        // Exact: a line from 0,0 to 100,1 already fails.
        if (line->p1().x != line->p2().x && line->p1().y != line->p2().y) outcome.allAxis = false;
    }
    outcome.closedFigure = drawn.size() >= 3;
    // Stops at the first pair not joined. The remainder pairs the last line with the first.
    for (std::size_t i = 0; outcome.closedFigure && i < drawn.size(); ++i) {
        outcome.closedFigure = joinedAtEnds(drawn[i], drawn[(i + 1) % drawn.size()]);
    }
    // Beyond the joints: the last line's end is the first line's start.
    if (outcome.closedFigure) outcome.closedFigure = drawn.back()->p2() == drawn.front()->p1();
    outcome.rightAngles = outcome.closedFigure && drawn.size() >= 4;
    // The cosine of 88 degrees is the sine of 2, about 0.035, so sides of 100 and 100 may have a
    // product of up to about 349.
    const double slack = std::sin(StrokeOutcome::rightAngleSlack * std::numbers::pi / 180.0);
    for (std::size_t i = 0; outcome.rightAngles && i < drawn.size(); ++i) {
        const Line& a = *drawn[i];
        const Line& b = *drawn[(i + 1) % drawn.size()];
        const double ax = a.p2().x - a.p1().x;
        const double ay = a.p2().y - a.p1().y;
        const double bx = b.p2().x - b.p1().x;
        const double by = b.p2().y - b.p1().y;
        // The cosine of the angle between them, near 0 at a right angle.
        outcome.rightAngles =
            std::fabs(ax * bx + ay * by) <= slack * std::hypot(ax, ay) * std::hypot(bx, by);
    }
    return outcome;
}

bool meetsIntent(const DrawnStroke& drawn, const StrokeOutcome& outcome) {
    // Sides of 0, as for an arc, skip the count; a square that came out as five lines fails here.
    if (drawn.sides > 0 && static_cast<int>(outcome.lines.size()) != drawn.sides) return false;
    return outcome.closedFigure == drawn.closed;
}

}  // namespace orlek
