// An allocation that fails anywhere in an event leaves the drawing, its
// serial counter and the undo history as they were before the gesture, and
// the program goes on. This program replaces the global operator new, so
// that a chosen allocation can fail; it runs on its own for that reason.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "interaction/ControllerInvariants.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

namespace {

// While armed, the allocation numbered `failAt` (from 1) throws; later ones
// succeed, as when memory comes back once the failed work let go of its own.
std::size_t allocations = 0;
std::size_t failAt = 0;
bool armed = false;
bool failed = false;

void* allocate(std::size_t size) {
    if (armed && ++allocations == failAt) {
        failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace orlek::test {
namespace {

// Trace lines are made, as the window makes them, and only counted: a sink
// that kept them would allocate where the program's own sinks do not.
class CountingSink : public TraceSink {
  public:
    void writeLine(std::string_view line) override { bytes_ += line.size() + 1; }

  private:
    std::size_t bytes_ = 0;
};

// The controller on the canvas and button the replay tool uses.
struct Rig {
    CountingSink sink;
    ScopedTraceSink installed{sink};
    HeadlessCanvas canvas;
    SketchController controller{canvas};
};

struct History {
    std::size_t undo;
    std::size_t redo;
    std::size_t made;
    friend bool operator==(const History&, const History&) = default;
};

// The state as text, so that a failure shows what differs.
std::string describe(const DrawingState& state) {
    std::string text = "counter " + std::to_string(state.serialCounter) + "\n";
    for (const LineRecord& l : state.lines) {
        text += "line " + std::to_string(l.serialId) + " " + std::to_string(l.p1.x) + "," +
                std::to_string(l.p1.y) + " " + std::to_string(l.p2.x) + "," +
                std::to_string(l.p2.y) + (l.selected ? " selected" : "") + "\n";
    }
    for (const ConstraintRecord& c : state.constraints) {
        text += "constraint " + std::to_string(c.serialId) + " kind " +
                std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.lineA) + "-" +
                std::to_string(c.lineB) + "\n";
    }
    return text;
}

// Undo and redo put back the selection of their steps, not one made since.
DrawingState withoutSelection(DrawingState state) {
    for (LineRecord& line : state.lines) line.selected = false;
    return state;
}

// A drawing to work on: a box, a slanted line joined to it, a line taken
// back (a step to redo) and the slanted line selected.
void drawSomething(SketchController& controller) {
    const auto stroke = [&controller](const std::vector<Point>& points) {
        controller.leftButtonPress(points.front(), 1);
        for (std::size_t i = 1; i < points.size(); ++i) controller.motion(points[i]);
        controller.leftRelease(points.back());
    };
    stroke({{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 101}});
    stroke({{200, 200}, {300, 260}});
    stroke({{400, 300}, {550, 300}});
    controller.undo();
    controller.undo();
    controller.rightButtonPress({250, 230}, 1);
    controller.rightRelease({250, 230});
}

struct Gesture {
    const char* name;
    // Everything before the event that is made to fail.
    std::function<void(SketchController&)> before;
    // The event itself.
    std::function<void(SketchController&)> event;
};

struct Outcome {
    DrawingState before;  // as the history recorded it before the event
    History steps;
    DrawingState after;
};

// Draws, runs the gesture with allocation `failAt` (from 1; 0: none) of its
// event failing, and says what it did; false when the event made fewer
// allocations.
bool run(const Gesture& gesture, std::size_t n, Outcome& outcome, Rig& rig) {
    SketchController& controller = rig.controller;
    drawSomething(controller);
    gesture.before(controller);
    outcome.before = controller.history().recordedState();
    outcome.steps = {controller.history().undoCount(), controller.history().redoCount(),
                     controller.history().stepsMade()};
    (void)controller.takeNotice();
    allocations = 0;
    failAt = n;
    failed = false;
    armed = true;
    gesture.event(controller);
    armed = false;
    outcome.after = controller.drawing().state();
    return n == 0 || failed;
}

// Fails each allocation of the event in turn, on a fresh drawing each time,
// until the event runs through without reaching the numbered allocation.
// Either the event is refused and everything is as before it, or the
// failure was absorbed where that is sound (a trace line cut short) and the
// event did what it does without one.
void failEachAllocation(const Gesture& gesture) {
    SCOPED_TRACE(gesture.name);
    Outcome reference;
    {
        Rig rig;
        run(gesture, 0, reference, rig);
    }
    std::size_t refusals = 0;
    for (std::size_t n = 1;; ++n) {
        Rig rig;
        SketchController& controller = rig.controller;
        Outcome outcome;
        if (!run(gesture, n, outcome, rig)) break;
        SCOPED_TRACE("allocation " + std::to_string(n));
        const std::string notice = controller.takeNotice();
        ASSERT_TRUE(controller.history().seesTheDrawing());
        ASSERT_FALSE(controller.pen().pressed() && !notice.empty());
        ASSERT_EQ(controllerViolations(controller), std::vector<std::string>{});
        if (notice.empty()) {
            ASSERT_EQ(describe(outcome.after), describe(reference.after));
            continue;
        }
        ++refusals;
        ASSERT_EQ(describe(outcome.after), describe(outcome.before));
        ASSERT_EQ(outcome.after, outcome.before);
        ASSERT_EQ(History(controller.history().undoCount(), controller.history().redoCount(),
                          controller.history().stepsMade()),
                  outcome.steps);

        // The program goes on: undo and redo still walk the same steps, and
        // the next stroke is kept and can be taken back.
        if (outcome.steps.undo > 0) {
            ASSERT_TRUE(controller.undo());
            ASSERT_TRUE(controller.redo());
            ASSERT_EQ(withoutSelection(controller.drawing().state()),
                      withoutSelection(outcome.before));
        }
        const std::size_t lines = controller.drawing().lines().size();
        controller.leftButtonPress({600, 500}, 1);
        controller.motion({650, 520});
        controller.leftRelease({700, 540});
        ASSERT_EQ(controller.drawing().lines().size(), lines + 1);
        ASSERT_EQ(controller.takeNotice(), "");
        ASSERT_TRUE(controller.undo());
        ASSERT_TRUE(controller.undo());
        ASSERT_EQ(controller.drawing().lines().size(), lines);
    }
    // Most of what an event allocates cannot be done without.
    EXPECT_GT(refusals, 0u);
}

TEST(AllocationFailure, AStrokesReleaseThatRunsOutOfMemoryLeavesEverythingAsItWas) {
    failEachAllocation({"a stroke joined to the box",
                        [](SketchController& c) {
                            c.leftButtonPress({200, 100}, 1);
                            c.motion({260, 60});
                            c.motion({320, 100});
                            c.motion({320, 160});
                        },
                        [](SketchController& c) {
                            c.leftRelease({320, 200});
                        }});
}

TEST(AllocationFailure, AStrokesPressAndMotionsThatRunOutOfMemoryLeaveEverythingAsItWas) {
    failEachAllocation({"press and motions", [](SketchController&) {},
                        [](SketchController& c) {
                            c.leftButtonPress({500, 100}, 1);
                            c.motion({560, 60});
                            c.motion({620, 100});
                        }});
}

TEST(AllocationFailure, AnEndpointDragThatRunsOutOfMemoryIsPutBackWhole) {
    failEachAllocation({"an endpoint drag of the slanted line",
                        [](SketchController& c) {
                            c.rightButtonPress({300, 260}, 1);
                            c.motion({320, 280});
                        },
                        [](SketchController& c) {
                            c.motion({340, 300});
                            c.rightRelease({340, 300});
                        }});
}

TEST(AllocationFailure, UndoRedoAndClearThatRunOutOfMemoryLeaveEverythingAsItWas) {
    failEachAllocation({"undo", [](SketchController&) {}, [](SketchController& c) { c.undo(); }});
    failEachAllocation({"redo", [](SketchController&) {}, [](SketchController& c) { c.redo(); }});
    failEachAllocation(
        {"clear screen", [](SketchController&) {}, [](SketchController& c) { c.clearScreen(); }});
    failEachAllocation({"delete a line", [](SketchController&) {},
                        [](SketchController& c) {
                            c.rightButtonPress({150, 100}, 2);
                        }});
}

TEST(AllocationFailure, OpeningADrawingThatRunsOutOfMemoryKeepsTheOneThatWasOpen) {
    Document other;
    other.drawing.lines.push_back({7, {10, 10}, {90, 10}, {}, 2, "gate", false});
    other.drawing.lines.push_back({8, {90, 10}, {90, 90}, {}, 1, "", false});
    other.drawing.constraints.push_back(
        {9, ConstraintKind::vertical, 8, 0, 0, 0, 0, Point{}, Point{}});
    other.drawing.serialCounter = 12;
    failEachAllocation({"open", [](SketchController&) {},
                        [&other](SketchController& c) { c.openDocument(other); }});
}

}  // namespace
}  // namespace orlek::test
