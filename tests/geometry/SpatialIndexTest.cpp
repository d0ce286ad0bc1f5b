// Picking and region queries go through the drawing's grid. Over random
// sessions they must find exactly what a look at every line and constraint
// finds: the first in drawing order within hit range, and every object near
// any pixel of a region, in drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "geometry/Drawing.h"
#include "geometry/ParallelConstraint.h"
#include "geometry/SpatialIndex.h"
#include "interaction/ControllerEvent.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

namespace orlek {
namespace {

// The reference answer for a line pick: walks the whole list in drawing order and returns the
// first hit, or null when no line is near.
Line* firstLineByScan(const Drawing& drawing, Point p) {
    for (Line* line : drawing.lines()) {
        if (line->isNear(p)) return line;
    }
    return nullptr;
}

// The same reference for constraints, in the order of their own list.
Constraint* firstConstraintByScan(const Drawing& drawing, Point p) {
    for (Constraint* constraint : drawing.constraints()) {
        if (constraint->isNear(p)) return constraint;
    }
    return nullptr;
}

// Random gestures over a small canvas, so that lines cross, meet and pile up,
// with drags far off the canvas now and then.
class RandomSession {
  public:
    // With one standard library a fixed seed replays the same gestures, so the step number in a
    // failure message can be reached again.
    explicit RandomSession(unsigned seed) : random_(seed) {}

    // Makes one random move, weighted in percent: 45 strokes, 35 drags, 7 double clicks, 6 labels,
    // 4 width changes, 2 redraws and 1 clearing of the screen. Clearing is rare so that lines can
    // pile up between times.
    void step(SketchController& controller) {
        const int choice = std::uniform_int_distribution<int>(0, 99)(random_);
        if (choice < 45) {
            stroke(controller);
        } else if (choice < 80) {
            // Choices 78 and 79 drag by up to 3,000,000 pixels per motion, so about 2 steps in 100
            // carry something far away.
            drag(controller, choice < 78 ? 40 : 3000000);
        } else if (choice < 87) {
            // A double click arrives as a full single click followed by a press with count 2. The
            // later calls reuse the controller's own pen position, so the pointer does not move in
            // between.
            controller.rightButtonPress(somewhere(), 1);
            controller.rightRelease(controller.pen().currentPoint);
            controller.rightButtonPress(controller.pen().currentPoint, 2);
        } else if (choice < 93) {
            // The length may be 0, which gives an empty label and lets a footprint shrink again.
            ControllerEvent label = commandEvent(ControllerEvent::Kind::text);
            label.text =
                std::string(std::uniform_int_distribution<std::size_t>(0, 30)(random_), 'x');
            applyEvent(controller, label);
        } else if (choice < 97) {
            ControllerEvent width = commandEvent(ControllerEvent::Kind::setWidth);
            width.width =
                static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 5)(random_));
            applyEvent(controller, width);
        } else if (choice < 99) {
            controller.redraw();
        } else {
            controller.clearScreen();
        }
    }

    // The ranges start below zero, so cells on the negative side of both axes are used too.
    Point somewhere() {
        std::uniform_int_distribution<std::int32_t> x(-20, 420);
        std::uniform_int_distribution<std::int32_t> y(-20, 320);
        // A braced list is evaluated from left to right, so x is drawn before y and a seed gives
        // the same points whatever the compiler.
        return {x(random_), y(random_)};
    }

    // The axes are shifted independently, so the result lies in a square reaching spread pixels to
    // each side of p.
    Point near(Point p, std::int32_t spread) {
        std::uniform_int_distribution<std::int32_t> d(-spread, spread);
        return {p.x + d(random_), p.y + d(random_)};
    }

    // The engine is shared with the session: a number drawn here also changes the steps that
    // follow.
    std::mt19937& random() { return random_; }

  private:
    // Presses, makes 1 to 4 motions of at most 120 pixels per axis, and releases where the last
    // motion ended.
    void stroke(SketchController& controller) {
        Point at = somewhere();
        controller.leftButtonPress(at, 1);
        for (int i = std::uniform_int_distribution<int>(1, 4)(random_); i > 0; --i) {
            at = near(at, 120);
            controller.motion(at);
        }
        controller.leftRelease(at);
    }

    // Drags with the right button from a point likely to hit a line. On an empty drawing it starts
    // anywhere, and the gesture still runs.
    void drag(SketchController& controller, std::int32_t spread) {
        const Drawing& drawing = controller.drawing();
        Point at = somewhere();
        if (!drawing.lines().empty()) {
            // Aim at a line's end or middle most of the time.
            auto it = drawing.lines().begin();
            // The list is not empty here, so size() - 1 cannot wrap round and the iterator stops
            // on a real line.
            std::advance(it, std::uniform_int_distribution<std::size_t>(
                                 0, drawing.lines().size() - 1)(random_));
            const Line* line = *it;
            const int where = std::uniform_int_distribution<int>(0, 2)(random_);
            // A spread of 3 stays within the 4 pixels at which an endpoint can be grabbed.
            at = near(where == 0 ? line->p1() : where == 1 ? line->p2() : line->midpoint(), 3);
        }
        controller.rightButtonPress(at, 1);
        for (int i = std::uniform_int_distribution<int>(1, 3)(random_); i > 0; --i) {
            at = near(at, spread);
            controller.motion(at);
        }
        controller.rightRelease(at);
    }

    std::mt19937 random_;
};

// Compares after every step rather than at the end, so an entry the grid failed to update shows up
// at the step that caused it.
TEST(SpatialIndex, PicksWhatAScanOfTheDrawingPicks) {
    TraceSilencer quiet;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    RandomSession session(31);
    int linesPicked = 0;
    int markersPicked = 0;
    for (int step = 0; step < 400; ++step) {
        session.step(controller);
        const Drawing& drawing = controller.drawing();
        for (int probe = 0; probe < 60; ++probe) {
            Point p = session.somewhere();
            // Of the 60 probes, 30 fall anywhere, 15 near endpoint 1 of the newest line and 15
            // near its midpoint. A spread of 9 exceeds the hit range of 4, so the aimed probes
            // give both hits and near misses.
            if (!drawing.lines().empty() && probe % 2 == 0) {
                const Line* line = drawing.lines().back();
                p = session.near(probe % 4 == 0 ? line->p1() : line->midpoint(), 9);
            }
            const Line* expectedLine = firstLineByScan(drawing, p);
            ASSERT_EQ(drawing.firstLineNear(p), expectedLine)
                << "step " << step << " at " << p.x << "," << p.y;
            const Constraint* expectedMarker = firstConstraintByScan(drawing, p);
            ASSERT_EQ(drawing.firstConstraintNear(p), expectedMarker)
                << "step " << step << " at " << p.x << "," << p.y;
            // A comparison adds 1 for a hit and 0 for a miss.
            linesPicked += expectedLine != nullptr;
            markersPicked += expectedMarker != nullptr;
        }
    }
    // Two null answers also compare equal, so without these minimums the test could pass on a
    // session in which nothing was ever hit.
    EXPECT_GT(linesPicked, 2000);
    EXPECT_GT(markersPicked, 100);
}

// Checks both directions with different strictness: no object near a pixel of the region may be
// missing, while a listed line only has to have a footprint that meets the region. The query may
// therefore return more than isNear() would accept.
TEST(SpatialIndex, ARegionListsEverythingNearAnyOfItsPixelsInDrawingOrder) {
    TraceSilencer quiet;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    RandomSession session(57);
    for (int step = 0; step < 200; ++step) {
        session.step(controller);
        const Drawing& drawing = controller.drawing();
        for (int probe = 0; probe < 5; ++probe) {
            const Point corner = session.somewhere();
            const auto size = std::uniform_int_distribution<std::int32_t>(0, 7)(session.random());
            // Both corners belong to the box, as the loops below run up to and including corner +
            // size; size 0 is a single pixel and size 7 is 8 by 8.
            const PixelBox box{corner.x, corner.y, corner.x + size, corner.y + size};
            const std::vector<Line*> lines = drawing.linesIn(box);
            const std::vector<Constraint*> markers = drawing.constraintsIn(box);
            // Rising order keys stand for drawing order, which spares a search through the full
            // list.
            ASSERT_TRUE(std::is_sorted(lines.begin(), lines.end(), [](Line* a, Line* b) {
                return a->orderKey() < b->orderKey();
            }));
            for (std::int32_t x = corner.x; x <= corner.x + size; ++x) {
                for (std::int32_t y = corner.y; y <= corner.y + size; ++y) {
                    for (Line* line : drawing.lines()) {
                        if (!line->isNear({x, y})) continue;
                        ASSERT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                            << "step " << step << " line " << line->serialId();
                    }
                    for (Constraint* marker : drawing.constraints()) {
                        if (!marker->isNear({x, y})) continue;
                        ASSERT_NE(std::find(markers.begin(), markers.end(), marker), markers.end())
                            << "step " << step << " marker " << marker->serialId();
                    }
                }
            }
            // Everything listed is drawn or hit within its footprint.
            for (Line* line : lines) ASSERT_TRUE(SpatialIndex::footprintBox(*line).intersects(box));
            // The joints a repaint draws are those among the markers, in order.
            std::vector<Constraint*> joints;
            // Filtering the marker list keeps its order, so the result can be compared with
            // jointsIn() element by element.
            for (Constraint* marker : markers) {
                if (marker->kind() == ConstraintKind::connection) joints.push_back(marker);
            }
            ASSERT_TRUE(std::is_sorted(
                joints.begin(), joints.end(),
                [](Constraint* a, Constraint* b) { return a->orderKey() < b->orderKey(); }));
            ASSERT_EQ(drawing.jointsIn(box), joints) << "step " << step;
        }
    }
}

// Lines put into the middle of the list (as an undo puts them back) keep the
// drawing order for picking.
TEST(SpatialIndex, LinesPutBackInTheMiddleArePickedInListOrder) {
    Drawing drawing;
    // makeLine() only prepares the line; the drawing lists it in addLine(), whose returned pointer
    // is used from here on.
    Line* last = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
    LineRecord record;
    record.serialId = 99;
    record.p1 = {0, 2};
    record.p2 = {100, 2};
    // The second argument is the line to insert before, so the list ends up as first, middle,
    // last, the reverse of the order of adding.
    Line* middle = drawing.addLine(record, last);
    // Both inserted lines share one record, serial number included, so only their place in the
    // list can tell them apart.
    Line* first = drawing.addLine(record, middle);
    // (50,1) is 1 pixel from the lines at y 0 and y 2, so all three are in range and the order
    // decides.
    EXPECT_EQ(drawing.firstLineNear({50, 1}), first);
    drawing.removeLine(first);
    EXPECT_EQ(drawing.firstLineNear({50, 1}), middle);
    drawing.removeLine(middle);
    EXPECT_EQ(drawing.firstLineNear({50, 1}), last);
    // A line dragged to the end of the coordinate range is still found.
    last->translate({2147483000, 0});
    EXPECT_EQ(drawing.firstLineNear({2147483050, 0}), last);
    EXPECT_EQ(drawing.firstLineNear({50, 0}), nullptr);
}

// Lines and parallels are listed in the grid only when a query needs them:
// moves, removals and new objects (which may take a removed one's address)
// in between leave nothing stale behind.
TEST(SpatialIndex, ObjectsMovedOrRemovedBetweenQueriesAreFoundWhereTheyAre) {
    Drawing drawing;
    Line* kept = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
    Line* other = drawing.addLine(drawing.makeLine({0, 300}, {100, 300}));
    auto* parallel =
        drawing.addConstraint(makeConstraint(ConstraintKind::parallel, kept, other, 0));
    ASSERT_NE(parallel, nullptr);
    for (int round = 0; round < 50; ++round) {
        // There and back again: the line ends where it was, but its listing has been outdated
        // twice without a query in between.
        kept->translate({0, 10});
        kept->translate({0, -10});
        // Endpoint 2 swings between x 107 and 100. After the even number of rounds it is back at
        // 100, which puts the midpoint at (50,0) for the marker checks below.
        kept->moveEndpoint(2, {round % 2 == 0 ? 7 : -7, 0});
        // Added, moved and removed before any query runs, so it must not turn up at (550,505)
        // afterwards.
        Line* doomed = drawing.addLine(drawing.makeLine({500, 500}, {600, 500}));
        doomed->translate({0, 5});
        drawing.removeLine(doomed);
        Line* fresh = drawing.addLine(drawing.makeLine({800, 800}, {900, 800}));
        fresh->translate({0, 40});
        EXPECT_EQ(drawing.firstLineNear({550, 505}), nullptr) << round;
        // The place where the line was added, 40 pixels above where it now lies, must be empty.
        EXPECT_EQ(drawing.firstLineNear({850, 800}), nullptr) << round;
        EXPECT_EQ(drawing.firstLineNear({850, 840}), fresh) << round;
        EXPECT_EQ(drawing.firstLineNear({50, 0}), kept) << round;
        EXPECT_EQ(drawing.linesIn({840, 790, 860, 810}), std::vector<Line*>{}) << round;
        // Removed in each round, so the next round's probes cannot hit a leftover of this one.
        drawing.removeLine(fresh);
    }
    // The parallel's marker runs between the two midpoints.
    EXPECT_EQ(drawing.firstConstraintNear({50, 150}), parallel);
    // Moves the marker without touching either line, so the constraint itself has to make its
    // listing outdated.
    static_cast<ParallelConstraint*>(parallel)->setMidpoints({1000, 0}, {1000, 300});
    EXPECT_EQ(drawing.firstConstraintNear({50, 150}), nullptr);
    EXPECT_EQ(drawing.firstConstraintNear({1000, 150}), parallel);
    // Removing one of its two lines takes the parallel out of the drawing as well, so both kinds
    // of query stop finding it.
    drawing.removeLine(other);
    EXPECT_EQ(drawing.firstConstraintNear({1000, 150}), nullptr);
    EXPECT_EQ(drawing.constraintsIn({0, 0, 2000, 2000}), std::vector<Constraint*>{});
}

// A region query keeps what each cell listed with its footprint: a label or
// width that widens or narrows the footprint lists the line afresh.
TEST(SpatialIndex, ALineIsFoundWhereItsLabelOrWidthNowReaches) {
    Drawing drawing;
    Line* line = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
    const PixelBox rightOfIt{250, -5, 260, 5};
    const PixelBox belowIt{40, 25, 60, 27};
    struct Case {
        const char* label;
        std::uint8_t width;
        bool right;
        bool below;
    };
    // Each widened state is followed by the plain one, so the test catches a line still listed
    // where it no longer reaches as well as one not yet listed where it now does.
    for (const Case c :
         {Case{"", 1, false, false}, Case{"a long label of forty bytes, or so", 1, true, false},
          Case{"", 1, false, false}, Case{"", 40, false, true}, Case{"", 1, false, false}}) {
        line->setLabel(c.label);
        line->setWidth(c.width);
        // Settles first that the footprint itself behaves as the case assumes; a failure further
        // down then points to the listing.
        ASSERT_EQ(SpatialIndex::footprintBox(*line).intersects(rightOfIt), c.right);
        ASSERT_EQ(SpatialIndex::footprintBox(*line).intersects(belowIt), c.below);
        EXPECT_EQ(drawing.linesIn(rightOfIt).size(), c.right ? 1U : 0U) << c.label;
        // The width is a std::uint8_t, which would be streamed as a character without int{}.
        EXPECT_EQ(drawing.linesIn(belowIt).size(), c.below ? 1U : 0U) << int{c.width};
    }
}

// Collects the footprints the drawing reports.
struct Footprints : FootprintListener {
    // Boxes stay in the order reported, so the test can match them to the changes by index.
    void footprintTouched(const PixelBox& box) override { boxes.push_back(box); }
    bool covered(Point p) const {
        return std::any_of(boxes.begin(), boxes.end(),
                           [p](const PixelBox& b) { return b.contains(p); });
    }
    std::vector<PixelBox> boxes;
};

TEST(SpatialIndex, TellsWhereDrawnObjectsWereAndAreWhenTheyChange) {
    Drawing drawing;
    Footprints heard;
    drawing.setFootprintListener(&heard);
    Line* a = drawing.addLine(drawing.makeLine({100, 100}, {200, 100}));
    Line* b = drawing.addLine(drawing.makeLine({200, 100}, {200, 200}));
    ASSERT_EQ(heard.boxes.size(), 2u);
    EXPECT_EQ(heard.boxes[0], SpatialIndex::footprintBox(*a));
    // A joint's marker, but not an equal length, which draws nothing.
    auto* joint = drawing.addConstraint(makeConstraint(ConstraintKind::connection, a, b, 3));
    drawing.addConstraint(makeConstraint(ConstraintKind::equalLength, a, b, 0));
    ASSERT_EQ(heard.boxes.size(), 3u);
    EXPECT_EQ(heard.boxes[2], SpatialIndex::footprintBox(*joint));

    struct Case {
        const char* change;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*make)(Line&);
        std::vector<Point> covered;  // old and new place
    };
    const Case cases[] = {
        {"move",
         [](Line& l) {
             l.translate({0, 50});
         },
         {{150, 100}, {150, 150}}},
        {"select", [](Line& l) { l.setSelected(true); }, {{100, 147}, {200, 153}}},
        {"colour",
         [](Line& l) {
             l.setColor({255, 0, 0});
         },
         {{150, 150}}},
        {"width", [](Line& l) { l.setWidth(5); }, {{150, 155}}},
        {"label", [](Line& l) { l.setLabel("wall"); }, {{160, 130}}},
    };
    // The changes add up on the same line: after the first case it lies at y 150, and the later
    // points are chosen for that. The top of a grab square, for example, is at 150 - 3 = 147.
    for (const Case& c : cases) {
        heard.boxes.clear();
        c.make(*a);
        EXPECT_FALSE(heard.boxes.empty()) << c.change;
        for (Point p : c.covered) EXPECT_TRUE(heard.covered(p)) << c.change;
    }
    // The same looks again change nothing.
    heard.boxes.clear();
    // Setting a value the line already has must not report anything, or it would cause needless
    // repainting.
    a->setSelected(true);
    a->setColor({255, 0, 0});
    EXPECT_TRUE(heard.boxes.empty());
    // The selection is known without a walk of the lines.
    b->setSelected(true);
    // The answer follows drawing order, a before b.
    EXPECT_EQ(drawing.selectedLines(), (std::vector<Line*>{a, b}));
    a->setSelected(false);
    EXPECT_EQ(drawing.selectedLines(), (std::vector<Line*>{b}));

    heard.boxes.clear();
    drawing.removeLine(b);  // the joint goes with it
    EXPECT_TRUE(drawing.selectedLines().empty());
    EXPECT_TRUE(heard.covered({200, 200}));
    EXPECT_TRUE(heard.covered({208, 100}));
    heard.boxes.clear();
    // Copied first, because the line is gone from the drawing after clear().
    const Point left = a->p1();
    drawing.clear();
    EXPECT_TRUE(heard.covered(left));
    // heard is declared after drawing and so destroyed before it; detaching keeps the drawing from
    // holding a pointer to a dead listener while it is torn down.
    drawing.setFootprintListener(nullptr);
}

}  // namespace
}  // namespace orlek
