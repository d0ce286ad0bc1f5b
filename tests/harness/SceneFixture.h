/*
 * Lets a test lay out lines and constraints, feed strokes to the scene and check what came of it.
 * Lines can go straight into the drawing or through Scene::addLine as a stroke, while constraints
 * are registered with the scene. Every helper works on the one drawing and scene that googletest
 * builds afresh for each test, so the surroundings have to be in place before the stroke that
 * should meet them.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/ConnectionConstraint.h"
#include "geometry/EqualLengthConstraint.h"
#include "geometry/HorizontalConstraint.h"
#include "geometry/ParallelConstraint.h"
#include "geometry/VerticalConstraint.h"
#include "scene/LineAdjustments.h"
#include "scene/Relations.h"
#include "scene/Scene.h"
#include "support/Trace.h"

namespace orlek {

// Stays in Point's own namespace, since googletest finds it by argument-dependent lookup when a
// failed comparison prints a Point.
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

}  // namespace orlek

namespace orlek::test {

// A scene over its own drawing, with ids starting at 1 and the trace captured.
class SceneTest : public ::testing::Test {
  protected:
    // A line already in the drawing, placed there without recognition.
    Line* existing(Point a, Point b) { return drawing.addLine(drawing.makeLine(a, b)); }

    // Kind is named by the caller and Args are deduced, so a bare nullptr would arrive as
    // std::nullptr_t.
    template <class Kind, class... Args>
    Constraint* relate(Args... args) {
        return scene.registerConstraint(std::make_unique<Kind>(args...));
    }
    Constraint* connect(Line* a, Line* b, std::int32_t type) {
        return relate<ConnectionConstraint>(a, b, type);
    }

    // Hands a stroke's lines to the scene and ends the stroke; returns them.
    std::vector<Line*> stroke(const std::vector<std::pair<Point, Point>>& segments) {
        std::vector<Line*> made;
        for (const auto& [a, b] : segments) {
            auto line = drawing.makeLine(a, b);
            // The raw pointer is taken before the move, which leaves `line` null.
            made.push_back(line.get());
            scene.addLine(std::move(line));
        }
        // Sent even for an empty `segments`; two segments give three addLine calls.
        scene.addLine(nullptr);
        return made;
    }

    // Keeps the line's own order and any duplicates, so a test can compare the whole list.
    std::vector<ConstraintKind> kindsOf(const Line* line) const {
        std::vector<ConstraintKind> kinds;
        for (const Constraint* c : line->constraints()) kinds.push_back(c->kind());
        return kinds;
    }

    bool hasKind(const Line* line, ConstraintKind kind) const {
        const auto kinds = kindsOf(line);
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }

    std::vector<ConstraintKind> drawingKinds() const {
        std::vector<ConstraintKind> kinds;
        for (const Constraint* c : constraints) kinds.push_back(c->kind());
        return kinds;
    }

    // Between operations every walk mark is clear and the working lists empty.
    void expectAtRest() const {
        // EXPECT rather than ASSERT, so one run reports each leftover mark with its object's id.
        for (const Constraint* c : constraints) EXPECT_EQ(c->visited, 0) << c->serialId();
        for (const Line* l : lines) {
            EXPECT_EQ(l->walkMark, 0) << l->serialId();
            EXPECT_EQ(l->groupMark, 0) << l->serialId();
        }
        EXPECT_EQ(scene.worklistSize(), 0u);
        EXPECT_EQ(scene.groupSize(), 0u);
        EXPECT_EQ(scene.unchangedLinesSize(), 0u);
        EXPECT_EQ(scene.joinedGroupSize(), 0u);
        EXPECT_EQ(scene.pendingLineCount(), 0u);
    }

    std::vector<std::string> traced() const { return trace.lines(); }

    TraceCapture trace;
    Drawing drawing;
    // References to the drawing's lists, so they show later changes; `drawing` must be declared
    // before them and before `scene`.
    const DrawingList<Line>& lines = drawing.lines();
    const DrawingList<Constraint>& constraints = drawing.constraints();
    Scene scene{drawing};
};

using Lines = std::vector<std::string>;

}  // namespace orlek::test
