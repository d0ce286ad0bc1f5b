/*
 * Breaks a sound drawing, or the state of the pen, in one way per table row and checks the text of
 * the fault that is reported. The drawing rows go through drawingViolations and
 * restingSceneViolations together, the pen rows through penViolations alone. Each row gets a new
 * Drawing whose serial ids start over, which is what lets the expected messages name objects by
 * number. Rows that take an object out of its list park it in a local owner, so that it still
 * exists while the checks run.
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
#include "tuning/RecognizerParameters.h"

namespace orlek {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A small sound drawing: lines A and B meet at (100,0), A is horizontal and
// B and C have equal length. Each case breaks it in one way.
struct Drawing {
    // The scene is built from the three members above it, and members are constructed in the order
    // they are declared, so it has to stay below them.
    RecognizerParameters parameters;
    DrawingList<Line> lines;
    DrawingList<Constraint> constraints;
    Scene scene{parameters, lines, constraints};
    Line* a;
    Line* b;
    Line* c;
    Constraint* joint;
    Constraint* horizontal;
    Constraint* equal;

    Drawing() {
        // The counter is shared by all graphic objects, so it must be reset before the first line
        // is made. Lines A, B and C then get ids 1 to 3, and the joint, the horizontal and the
        // equal length get 4 to 6, as the messages below expect.
        GraphicObject::resetSerialCounter();
        // The lines go straight into the list. Adding them with scene.addLine() would leave them
        // in the scene's unfinished stroke, which is itself a fault at rest.
        a = lines.append(std::make_unique<Line>(Point{0, 0}, Point{100, 0}));
        b = lines.append(std::make_unique<Line>(Point{100, 0}, Point{100, 80}));
        c = lines.append(std::make_unique<Line>(Point{300, 0}, Point{300, 80}));
        joint = scene.registerConstraint(std::make_unique<ConnectionConstraint>(a, b, 3));
        horizontal = scene.registerConstraint(std::make_unique<HorizontalConstraint>(a));
        equal = scene.registerConstraint(std::make_unique<EqualLengthConstraint>(b, c));
    }

    // Joins the faults of the lists with those of the scene at rest, so a row need not say which
    // of the two checks should catch it.
    std::vector<std::string> faults() {
        auto all = drawingViolations(lines, constraints);
        auto resting = restingSceneViolations(scene, lines, constraints);
        all.insert(all.end(), resting.begin(), resting.end());
        return all;
    }
};

TEST(DrawingInvariants, SoundDrawingHasNoViolation) {
    Drawing d;
    EXPECT_THAT(d.faults(), IsEmpty());
    // B takes part in the joint and in the equal length. Both have to go with it, and C has to
    // drop its entry for the equal length, or the second check would find a fault.
    d.scene.removeLine(d.b);
    EXPECT_THAT(d.faults(), IsEmpty());
}

// One way to break the drawing, with the exact text of a message that must then be among the
// faults.
struct BreakCase {
    const char* name;
    std::function<void(Drawing&)> breakIt;
    const char* expected;
};

TEST(DrawingInvariants, ReportsEachKindOfFault) {
    // Objects made outside the drawing must outlive the drawing that lists them.
    std::unique_ptr<Line> stray;
    std::unique_ptr<Constraint> strayConstraint;
    const BreakCase cases[] = {
        {"detached from line B", [](Drawing& d) { d.b->removeConstraint(d.joint); },
         "constraint #4 (kind 1) is listed 0 times by its line #2 (line B), expected 1"},
        {"attached twice", [](Drawing& d) { d.a->addConstraint(d.horizontal); },
         "constraint #5 (kind 4) is listed 2 times by its line #1 (line A), expected 1"},
        {"line taken out but its constraints kept", [&](Drawing& d) { stray = d.lines.take(d.c); },
         "constraint #6 (kind 3) refers to a line B that is not in the drawing"},
        {"constraint taken out but still attached",
         [&](Drawing& d) { strayConstraint = d.constraints.take(d.equal); },
         "line #2 lists a constraint that is not in the drawing"},
        {"line lists a relation of other lines", [](Drawing& d) { d.c->addConstraint(d.joint); },
         "line #3 lists constraint #4 (kind 1) of other lines"},
        {"relation of a line with itself",
         [](Drawing& d) {
             // The drawing already uses ids 1 to 6, so a constraint made here is #7.
             d.scene.registerConstraint(std::make_unique<ParallelConstraint>(d.a, d.a));
         },
         "constraint #7 (kind 2) relates a line to itself"},
        {"bad connection code",
         [](Drawing& d) {
             d.scene.registerConstraint(std::make_unique<ConnectionConstraint>(d.a, d.c, 9));
         },
         "constraint #7 (kind 1) has connection code 9"},
        {"serial id reused",
         [](Drawing& d) {
             // Sets the counter back to 2, so the new line gets id 3, which line C already has.
             GraphicObject::resetSerialCounter(2);
             d.lines.append(std::make_unique<Line>(Point{5, 5}, Point{9, 9}));
         },
         "serial id 3 is used twice"},
        {"visited mark left", [](Drawing& d) { d.equal->visited = 1; },
         "constraint #6 (kind 3) keeps its visited mark"},
        {"stroke left unfinished",
         [](Drawing& d) {
             // Unlike an append to the list, this also puts the line into the scene's current
             // stroke, and nothing here ends that stroke.
             d.scene.addLine(std::make_unique<Line>(Point{0, 50}, Point{40, 90}));
         },
         "the scene's unfinished stroke holds 1 lines"},
        {"walk mark left", [](Drawing& d) { d.b->walkMark = 1; }, "line #2 keeps its walk mark"},
        {"last dragged line cleared away",
         [&](Drawing& d) {
             // The drag makes the scene remember C. Taking C out of the list behind the scene's
             // back then leaves that memory pointing outside the drawing.
             d.scene.dragEndpoint(d.c, 1, Point{1, 1});
             stray = d.lines.take(d.c);
         },
         "the scene's last dragged line is not in the drawing"},
    };
    for (const BreakCase& test : cases) {
        SCOPED_TRACE(test.name);
        Drawing d;
        test.breakIt(d);
        // One break can cause several faults: with C taken out, the equal length also refers to a
        // missing line. The row's message therefore only has to be among them.
        EXPECT_THAT(d.faults(), ::testing::Contains(test.expected));
        stray.reset();
        strayConstraint.reset();
    }
}

// Unlike a BreakCase, this holds the full list of expected faults, and an empty list means that
// the state is sound.
struct PenCase {
    const char* name;
    std::function<void(PenState&, Drawing&)> setUp;
    std::vector<std::string> expected;
};

TEST(PenInvariants, ReportInconsistentGestureState) {
    std::unique_ptr<Line> stray;
    const std::vector<PenCase> cases = {
        {"idle", [](PenState&, Drawing&) {}, {}},
        {"dragging a line",
         [](PenState& p, Drawing& d) {
             // A sound drag needs all of this together: the pen pressed, the mode set and a line
             // picked that is in the drawing.
             p.pressed = true;
             p.mode = PenState::dragging;
             p.draggedLine = d.a;
             p.draggedEnd = 2;
         },
         {}},
        {"pressed while idle",
         [](PenState& p, Drawing&) { p.pressed = true; },
         {"the pen is pressed while idle"}},
        {"drawing without press",
         [](PenState& p, Drawing&) { p.mode = PenState::drawing; },
         {"the pen is not pressed during a gesture"}},
        {"both picks",
         [](PenState& p, Drawing& d) {
             // Pressed and dragging are set as in a sound drag, so that the double pick is the one
             // fault left to report.
             p.pressed = true;
             p.mode = PenState::dragging;
             p.draggedLine = d.a;
             p.selectedConstraint = d.joint;
         },
         {"the pen holds both a line and a constraint"}},
        {"pick kept after the gesture",
         [](PenState& p, Drawing& d) { p.draggedLine = d.b; },
         {"a line is picked outside a drag"}},
        {"dragged line cleared away",
         [&](PenState& p, Drawing& d) {
             // The pick itself is sound. The fault comes from taking C out of the list while the
             // pen still holds it.
             p.pressed = true;
             p.mode = PenState::dragging;
             p.draggedLine = d.c;
             stray = d.lines.take(d.c);
         },
         {"the dragged line is not in the drawing"}},
        {"picked constraint removed",
         [](PenState& p, Drawing& d) {
             p.pressed = true;
             p.mode = PenState::dragging;
             p.selectedConstraint = d.equal;
             d.scene.unregisterConstraint(d.equal);
         },
         {"the picked constraint is not in the drawing"}},
        {"two lines selected",
         [](PenState&, Drawing& d) {
             // A single selected line would be no fault, so two different ones are marked.
             d.a->setSelected(true);
             d.c->setSelected(true);
         },
         {"more than one line is selected"}},
        {"constraint left selected",
         [](PenState&, Drawing& d) { d.joint->setSelected(true); },
         {"a constraint is selected outside a drag"}},
        {"width 0",
         [](PenState& p, Drawing&) { p.width = 0; },
         {"the pen width is outside 1 to 5"}},
    };
    for (const PenCase& test : cases) {
        SCOPED_TRACE(test.name);
        Drawing d;
        // A new PenState is idle and sound, as the first row checks, so each setUp changes just
        // the fields its fault needs.
        PenState pen;
        test.setUp(pen, d);
        // Compares whole lists, so an extra message fails as well as a missing one. The constraint
        // on C that dangles after the take is not among the pen's faults.
        EXPECT_EQ(penViolations(pen, d.lines, d.constraints), test.expected);
        stray.reset();
    }
}

}  // namespace
}  // namespace orlek
