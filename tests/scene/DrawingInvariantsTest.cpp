/*
 * Damages small valid drawings and pen states on purpose and checks the messages that the
 * consistency checks return for them. A new sample drawing is built for each case, a function
 * stored with the case breaks it, and the checkers then list what they find as text. The messages
 * name objects by serial id and kind, so the order in which the sample creates its lines and
 * constraints is part of the expected results. For a drawing, one given message must be among
 * those reported; for the pen, the whole list must match.
 */
#include "scene/DrawingInvariants.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "geometry/ConnectionConstraint.h"
#include "geometry/EqualLengthConstraint.h"
#include "geometry/HorizontalConstraint.h"
#include "geometry/ParallelConstraint.h"
#include "interaction/ControllerInvariants.h"
#include "scene/Scene.h"

namespace orlek {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A small sound drawing: lines A and B meet at (100,0), A is horizontal and
// B and C have equal length. Each case breaks it in one way.
struct Sample {
    // Declared before the scene because the scene is built on it: members are initialised in this
    // order and destroyed in reverse.
    Drawing drawing;
    Scene scene{drawing};
    // These point to objects handed over to the drawing and the scene, so they are valid only
    // while the object is still registered there.
    Line* a;
    Line* b;
    Line* c;
    Constraint* joint;
    Constraint* horizontal;
    Constraint* equal;

    // Ids follow the order of creation: A, B and C are 1 to 3, the joint 4, the horizontal
    // relation 5 and the equal length 6, so whatever a case makes next is 7. In the messages kind
    // 1 is a connection, 2 parallel, 3 equal length and 4 horizontal.
    Sample() {
        a = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
        b = drawing.addLine(drawing.makeLine({100, 0}, {100, 80}));
        c = drawing.addLine(drawing.makeLine({300, 0}, {300, 80}));
        joint = scene.registerConstraint(std::make_unique<ConnectionConstraint>(a, b, 3));
        horizontal = scene.registerConstraint(std::make_unique<HorizontalConstraint>(a));
        equal = scene.registerConstraint(std::make_unique<EqualLengthConstraint>(b, c));
    }

    // Joins the rules for the drawing with those that hold while the scene is at rest, so a case
    // may break either sort.
    std::vector<std::string> faults() {
        auto all = drawingViolations(drawing);
        auto resting = restingSceneViolations(scene, drawing);
        all.insert(all.end(), resting.begin(), resting.end());
        return all;
    }
};

TEST(DrawingInvariants, SoundDrawingHasNoViolation) {
    Sample d;
    EXPECT_THAT(d.faults(), IsEmpty());
    // The joint and the equal length must go along with B, as either of them would otherwise refer
    // to a line that has left the drawing. A, C and the horizontal relation remain.
    d.scene.removeLine(d.b);
    EXPECT_THAT(d.faults(), IsEmpty());
}

// A named way of breaking the sample and the full text of one message it must lead to.
struct BreakCase {
    const char* name;
    std::function<void(Sample&)> breakIt;
    const char* expected;
};

TEST(DrawingInvariants, ReportsEachKindOfFault) {
    // Objects made outside the drawing must outlive the drawing that lists them.
    std::unique_ptr<Line> stray;
    std::unique_ptr<Constraint> strayConstraint;
    const BreakCase cases[] = {
        {"detached from line B", [](Sample& d) { d.b->removeConstraint(d.joint); },
         "constraint #4 (kind 1) is listed 0 times by its line #2 (line B), expected 1"},
        {"attached twice", [](Sample& d) { d.a->addConstraint(d.horizontal); },
         "constraint #5 (kind 4) is listed 2 times by its line #1 (line A), expected 1"},
        {"relation with a line outside the drawing",
         [&](Sample& d) {
             // makeLine uses up id 7 without entering the line in the drawing, so the constraint
             // that follows is number 8.
             stray = d.drawing.makeLine({5, 5}, {9, 9});
             d.drawing.addConstraint(std::make_unique<EqualLengthConstraint>(d.b, stray.get()));
         },
         "constraint #8 (kind 3) refers to a line B that is not in the drawing"},
        {"constraint outside the drawing but attached",
         [&](Sample& d) {
             strayConstraint = std::make_unique<EqualLengthConstraint>(d.b, d.c);
             // Enters the constraint in the lists of its lines while the drawing knows nothing of
             // it, so the fault shows from the line's side.
             strayConstraint->attach();
         },
         "line #2 lists a constraint that is not in the drawing"},
        {"line lists a relation of other lines", [](Sample& d) { d.c->addConstraint(d.joint); },
         "line #3 lists constraint #4 (kind 1) of other lines"},
        {"relation of a line with itself",
         [](Sample& d) {
             // The line is both A and B of the constraint and rightly lists it twice, so the
             // complaint is about the relation itself.
             d.scene.registerConstraint(std::make_unique<ParallelConstraint>(d.a, d.a));
         },
         "constraint #7 (kind 2) relates a line to itself"},
        {"relation of a line with itself listed once",
         [](Sample& d) {
             Constraint* self =
                 d.scene.registerConstraint(std::make_unique<ParallelConstraint>(d.a, d.a));
             // Removal takes out both entries and the next call puts one back, which gives 1 where
             // 2 are expected.
             d.a->removeConstraint(self);
             d.a->addConstraint(self);
         },
         "constraint #7 (kind 2) is listed 1 times by its line #1 (line A), expected 2"},
        {"bad connection code",
         [](Sample& d) {
             // The joints in these tests use codes 1 to 4, one for each pairing of two lines'
             // endpoints; 9 names no pairing.
             d.scene.registerConstraint(std::make_unique<ConnectionConstraint>(d.a, d.c, 9));
         },
         "constraint #7 (kind 1) has connection code 9"},
        {"serial id reused",
         [](Sample& d) {
             // With the counter back at 2 the next line gets id 3, which C already has.
             d.drawing.setSerialCounter(2);
             d.drawing.addLine(d.drawing.makeLine({5, 5}, {9, 9}));
         },
         "serial id 3 is used twice"},
        {"invalid mark set behind the drawing's back", [](Sample& d) { d.equal->invalid = 1; },
         "the drawing counts 0 invalid constraints but 1 are marked"},
        {"serial counter set back", [](Sample& d) { d.drawing.setSerialCounter(3); },
         "serial id 6 is above the serial counter 3"},
        {"constraints listed out of order",
         [](Sample& d) {
             // Adding the joint again puts it at the end of B's list, behind the equal length,
             // although the drawing lists number 4 before number 6.
             d.b->removeConstraint(d.joint);
             d.b->addConstraint(d.joint);
         },
         "line #2 lists its constraints out of the drawing's order"},
        {"visited mark left", [](Sample& d) { d.equal->visited = 1; },
         "constraint #6 (kind 3) keeps its visited mark"},
        {"stroke left unfinished",
         [](Sample& d) {
             // No null line follows to end the stroke, so the scene still holds this line as
             // pending.
             d.scene.addLine(std::make_unique<Line>(Point{0, 50}, Point{40, 90}));
         },
         "the scene's unfinished stroke holds 1 lines"},
        {"walk mark left", [](Sample& d) { d.b->walkMark = 1; }, "line #2 keeps its walk mark"},
        {"last dragged line cleared away",
         [&](Sample& d) {
             d.scene.dragEndpoint(d.c, 1, Point{1, 1});
             // Removing the line through the drawing goes past the scene, which still remembers it
             // from the drag.
             d.drawing.removeLine(d.c);
         },
         "the scene's last dragged line is not in the drawing"},
    };
    for (const BreakCase& test : cases) {
        SCOPED_TRACE(test.name);
        Sample d;
        test.breakIt(d);
        // One break can upset several rules, so other messages are allowed: setting the counter
        // back to reuse id 3 also leaves ids 4 to 6 above it.
        EXPECT_THAT(d.faults(), ::testing::Contains(test.expected));
        stray.reset();
        strayConstraint.reset();
    }
}

// A pen state to set up, if need be with changes to the sample, and the complete list of messages
// it must give; an empty list stands for a valid state.
struct PenCase {
    const char* name;
    std::function<void(PenState&, Sample&)> setUp;
    std::vector<std::string> expected;
};

TEST(PenInvariants, ReportInconsistentGestureState) {
    std::unique_ptr<Line> stray;
    const std::vector<PenCase> cases = {
        {"idle", [](PenState&, Sample&) {}, {}},
        {"dragging a line",
         [](PenState& p, Sample& d) {
             // A drag that holds one line and no constraint is a valid state and gives no message.
             p.mode = PenState::Mode::dragging;
             p.draggedLine = d.a;
             p.draggedEnd = 2;
         },
         {}},
        {"unknown mode",
         [](PenState& p, Sample&) { p.mode = static_cast<PenState::Mode>(3); },
         {"the pen is in an unknown mode"}},
        {"both picks",
         [](PenState& p, Sample& d) {
             // A drag may hold a line or a constraint, but not both.
             p.mode = PenState::Mode::dragging;
             p.draggedLine = d.a;
             p.selectedConstraint = d.joint;
         },
         {"the pen holds both a line and a constraint"}},
        {"pick kept after the gesture",
         [](PenState& p, Sample& d) { p.draggedLine = d.b; },
         {"a line is picked outside a drag"}},
        {"dragged line cleared away",
         [&](PenState& p, Sample& d) {
             p.mode = PenState::Mode::dragging;
             // Made by the drawing but not added to it, so the pen holds a line that the drawing
             // does not list.
             stray = d.drawing.makeLine({5, 5}, {9, 9});
             p.draggedLine = stray.get();
         },
         {"the dragged line is not in the drawing"}},
        {"picked constraint removed",
         [](PenState& p, Sample& d) {
             p.mode = PenState::Mode::dragging;
             p.selectedConstraint = d.equal;
             // The pen still points to the constraint after it has left the drawing.
             d.scene.unregisterConstraint(d.equal);
         },
         {"the picked constraint is not in the drawing"}},
        {"two lines selected",
         [](PenState&, Sample& d) {
             // Selection is a mark on the lines, so this fault is found although the pen is idle
             // and holds nothing.
             d.a->setSelected(true);
             d.c->setSelected(true);
         },
         {"more than one line is selected"}},
        {"constraint left selected",
         [](PenState&, Sample& d) { d.joint->setSelected(true); },
         {"a constraint is selected outside a drag"}},
        {"width 0", [](PenState& p, Sample&) { p.width = 0; }, {"the pen width is outside 1 to 5"}},
    };
    for (const PenCase& test : cases) {
        SCOPED_TRACE(test.name);
        Sample d;
        PenState pen;
        test.setUp(pen, d);
        // Compared in full, unlike the drawing's faults, so an extra message fails the case as
        // well.
        EXPECT_EQ(penViolations(pen, d.drawing), test.expected);
        stray.reset();
    }
}

}  // namespace
}  // namespace orlek
