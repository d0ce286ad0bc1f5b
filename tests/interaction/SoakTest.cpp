// A long session of random gestures through the controller, as a restless
// user would make them: strokes of every shape, clicks, double and triple
// clicks, drags of lines and endpoints, marker picks, deletions, commands,
// tolerance changes, and stray events that do not fit the gesture. The
// drawing's invariants are checked all along, and Clear screen must leave
// nothing behind at the end.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/ConnectionConstraint.h"
#include "interaction/ControllerEvent.h"
#include "interaction/ControllerInvariants.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "stroke/TunerSettings.h"
#include "support/Trace.h"
#include "tests/harness/RandomGestures.h"

namespace orlek {
namespace {

constexpr std::uint8_t splitSetting = tunerSettingIndex("split");
constexpr std::uint8_t mergeSetting = tunerSettingIndex("merge");

// ORLEK_SOAK_GESTURES in the environment changes the count (to chase a fault).
int gestureCount() {
    const char* text = std::getenv("ORLEK_SOAK_GESTURES");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 100000;
}
constexpr unsigned seed = 20261215;
// Every event of every 50th gesture is checked, and the state after every
// 5th gesture, after each Clear screen and at the end: a full check after
// each of the ~1.5 million events would dominate the run under the sanitizers.
constexpr int eventsCheckedEvery = 50;
constexpr int gestureCheckedEvery = 5;

struct Tally {
    long events = 0;
    long strokes = 0;
    long linesDrawn = 0;
    long lineDrags = 0;
    long endpointDrags = 0;
    long markerPicks = 0;
    long constraintsDeleted = 0;
    long linesDeleted = 0;
    long clears = 0;
    double slowestGestureSeconds = 0;
    int slowestGesture = -1;
    std::size_t mostLines = 0;
    std::size_t mostConstraints = 0;
};

class RestlessUser : public test::RandomGestures {
  public:
    RestlessUser(SketchController& controller, Tally& tally)
        : RandomGestures(seed), controller_(controller), tally_(tally) {}

    void makeGesture(int number) {
        checkEveryEvent_ = number % eventsCheckedEvery == 0;
        // A sketch holds tens of lines; the user starts afresh now and then.
        if (controller_.drawing().lines().size() > drawingLimit_) {
            clearScreen();
            drawingLimit_ = static_cast<std::size_t>(uniform(10, 80));
            return;
        }
        const int choice = uniform(0, 99);
        if (choice < 34) {
            stroke();
        } else if (choice < 44) {
            strokeFromEndpoint();
        } else if (choice < 56) {
            dragLine();
        } else if (choice < 62) {
            pickMarker();
        } else if (choice < 66) {
            deleteLine();
        } else if (choice < 72) {
            clicks(uniform(0, 1) == 0, uniform(1, 3));
        } else if (choice < 80) {
            strayEvents();
        } else if (choice < 93) {
            command();
        } else {
            wildStroke();
        }
        if (number % gestureCheckedEvery == 0) check("after the gesture");
    }

    void check(const char* when) {
        const auto faults = controllerViolations(controller_);
        if (faults.empty()) return;
        std::string text = std::string("broken invariant ") + when + " after event " +
                           std::to_string(tally_.events) + " (" + describeEvent(last_) + "):";
        for (const auto& fault : faults) text += "\n  " + fault;
        FAIL() << text;
        throw std::runtime_error("stop");
    }

  private:
    Point canvasPoint() { return {uniform(10, 790), uniform(10, 590)}; }

    const Drawing& aimedAt() const override { return controller_.drawing(); }

    void send(const ControllerEvent& event) override {
        last_ = event;
        applyEvent(controller_, event);
        ++tally_.events;
        if (checkEveryEvent_) check("during a gesture");
    }

    void drawThrough(Point start, const std::vector<Point>& corners) {
        const std::size_t before = controller_.drawing().lines().size();
        press(true, start);
        Point at = start;
        for (Point corner : corners) at = moveTo(at, corner, uniform(4, 25));
        release(true, at);
        ++tally_.strokes;
        if (controller_.drawing().lines().size() > before)
            tally_.linesDrawn += controller_.drawing().lines().size() - before;
        tally_.mostLines = std::max(tally_.mostLines, controller_.drawing().lines().size());
        tally_.mostConstraints =
            std::max(tally_.mostConstraints, controller_.drawing().constraints().size());
    }

    // A line, an L, a triangle or a closed quadrilateral, sometimes wobbly.
    void stroke() {
        const Point start = canvasPoint();
        std::vector<Point> corners;
        const int pieces = uniform(1, 4);
        Point at = start;
        for (int i = 0; i < pieces; ++i) {
            at = Point{std::clamp(at.x + uniform(-120, 120), 0, 800),
                       std::clamp(at.y + uniform(-120, 120), 0, 600)};
            corners.push_back(at);
        }
        if (pieces >= 3 && uniform(0, 1) == 0) corners.push_back(near(start, 4));
        drawThrough(start, corners);
    }

    // Starts on an existing line's end, so that the figure grows.
    void strokeFromEndpoint() {
        const Line* line = anyLine();
        if (line == nullptr) return stroke();
        const Point start = near(uniform(0, 1) ? line->p1() : line->p2(), 6);
        std::vector<Point> corners{near(start, 100)};
        if (uniform(0, 2) == 0) corners.push_back(near(corners.back(), 80));
        drawThrough(start, corners);
    }

    // A scribble or a long trip far outside the canvas.
    void wildStroke() {
        const Point start = canvasPoint();
        std::vector<Point> corners;
        if (uniform(0, 1) == 0) {
            for (int i = 0, n = uniform(3, 12); i < n; ++i) corners.push_back(near(start, 30));
        } else {
            corners.push_back({uniform(-300, 1100), uniform(-300, 900)});
            corners.push_back(canvasPoint());
        }
        drawThrough(start, corners);
    }

    // Right press on a line, near an end or along it, then a drag.
    void dragLine() {
        const Line* line = anyLine();
        if (line == nullptr) return clicks(false, 1);
        const int where = uniform(0, 2);
        const Point grab = where == 0   ? near(line->p1(), 3)
                           : where == 1 ? near(line->p2(), 3)
                                        : near(line->midpoint(), 2);
        press(false, grab);
        if (controller_.pen().draggedLine != nullptr) {
            ++(controller_.pen().draggedEnd == 0 ? tally_.lineDrags : tally_.endpointDrags);
        }
        Point at = grab;
        for (int i = 0, n = uniform(1, 6); i < n; ++i) at = moveTo(at, near(at, 40), 12);
        release(false, at);
    }

    // Right press on a joint marker; released on it (deletes the constraint)
    // or after wandering off.
    void pickMarker() {
        const ConnectionConstraint* joint = anyJoint();
        if (joint == nullptr) return clicks(false, 1);
        const std::size_t before = controller_.drawing().constraints().size();
        // Lines come before markers: aim at a spot of the ring that no line covers.
        Point ring = joint->joint() + Point{5, 5};
        for (int attempt = 0; attempt < 8; ++attempt) {
            const Point spot = joint->joint() + Point{uniform(-6, 6), uniform(0, 1) ? 6 : -6};
            const bool free = std::none_of(controller_.drawing().lines().begin(),
                                           controller_.drawing().lines().end(),
                                           [spot](const Line* l) { return l->isNear(spot); });
            if (free) {
                ring = spot;
                break;
            }
        }
        press(false, ring);
        if (controller_.pen().selectedConstraint != nullptr) ++tally_.markerPicks;
        Point at = ring;
        if (uniform(0, 2) == 0) at = moveTo(at, near(at, 20), 5);
        release(false, at);
        if (controller_.drawing().constraints().size() < before) ++tally_.constraintsDeleted;
    }

    // A right double click on a line.
    void deleteLine() {
        const Line* line = anyLine();
        if (line == nullptr) return clicks(false, 2);
        const std::size_t before = controller_.drawing().lines().size();
        const Point p = near(line->midpoint(), 2);
        press(false, p, 1);
        release(false, p);
        press(false, p, 2);
        release(false, p);
        if (controller_.drawing().lines().size() < before) ++tally_.linesDeleted;
    }

    // Single, double or triple clicks in one place.
    void clicks(bool left, int count) {
        const Point p = uniform(0, 1) && anyLine() ? near(anyLine()->p1(), 4) : canvasPoint();
        for (int n = 1; n <= count; ++n) {
            press(left, p, n);
            release(left, p);
        }
    }

    // Events that fit no gesture: releases without presses, motion with no
    // button, a press of the other button or a double click mid-gesture,
    // positions far outside the canvas.
    void strayEvents() {
        for (int i = 0, n = uniform(1, 5); i < n; ++i) {
            // Anywhere an X event can point, but not while a stroke records:
            // a real pointer stays on the screen, and a 30,000-pixel stroke
            // is a study of its own (see the long strokes benchmark).
            const bool drawing = controller_.pen().mode == PenState::Mode::drawing;
            const Point far{uniform(-32768, 32767), uniform(-32768, 32767)};
            const Point p = drawing              ? near(controller_.pen().currentPoint, 40)
                            : uniform(0, 3) == 0 ? far
                                                 : canvasPoint();
            switch (uniform(0, 4)) {
                case 0:
                    release(uniform(0, 1) == 0, p);
                    break;
                case 1:
                    move(p);
                    break;
                case 2:
                    press(uniform(0, 1) == 0, p, uniform(1, 3));
                    break;
                case 3:
                    press(uniform(0, 1) == 0, near(p, 3), 2);
                    break;
                default:
                    move(near(controller_.pen().currentPoint, 3));
                    break;
            }
        }
        // The user lets go of whatever is still held.
        release(true, controller_.pen().currentPoint);
        release(false, controller_.pen().currentPoint);
    }

    void clearScreen() {
        send(commandEvent(ControllerEvent::Kind::clear));
        ++tally_.clears;
        check("after Clear screen");
        if (!controller_.drawing().lines().empty() ||
            !controller_.drawing().constraints().empty()) {
            FAIL() << "Clear screen left " << controller_.drawing().lines().size() << " lines and "
                   << controller_.drawing().constraints().size() << " constraints";
            throw std::runtime_error("stop");
        }
    }

    void command() {
        ControllerEvent e;
        const int choice = uniform(0, 99);
        if (choice < 3) {
            return clearScreen();
        } else if (choice < 18) {
            e.kind = uniform(0, 1) ? ControllerEvent::Kind::show : ControllerEvent::Kind::hide;
        } else if (choice < 36) {
            e.kind = ControllerEvent::Kind::setColor;
            e.color = {static_cast<std::uint8_t>(uniform(0, 255)),
                       static_cast<std::uint8_t>(uniform(0, 255)),
                       static_cast<std::uint8_t>(uniform(0, 255))};
        } else if (choice < 54) {
            e.kind = ControllerEvent::Kind::setWidth;
            e.width = static_cast<std::uint8_t>(uniform(1, 5));
        } else if (choice < 70) {
            e.kind = ControllerEvent::Kind::text;
            e.text = std::string(static_cast<std::size_t>(uniform(0, 320)), 'a' + uniform(0, 25));
        } else if (choice < 80) {
            // The Recognizer section's two sliders, split then merge.
            ControllerEvent split = commandEvent(ControllerEvent::Kind::slide);
            split.setting = splitSetting;
            split.value = uniform(0, 10) == 0 ? 0 : uniform(1, 10);
            send(split);
            e.kind = ControllerEvent::Kind::slide;
            e.setting = mergeSetting;
            e.value = uniform(0, 5);
        } else if (choice < 90) {
            e.kind = uniform(0, 2) == 0 ? ControllerEvent::Kind::redo : ControllerEvent::Kind::undo;
        } else {
            e.kind = ControllerEvent::Kind::expose;
        }
        send(e);
    }

    SketchController& controller_;
    Tally& tally_;
    bool checkEveryEvent_ = false;
    std::size_t drawingLimit_ = 40;
    ControllerEvent last_;
};

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(Soak, RandomGesturesKeepTheDrawingSoundAndClearFreesIt) {
    TraceSilencer silence;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    Tally tally;
    RestlessUser user(controller, tally);

    const int gestures = gestureCount();
    try {
        for (int i = 0; i < gestures; ++i) {
            const auto start = std::chrono::steady_clock::now();
            user.makeGesture(i);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() > tally.slowestGestureSeconds) {
                tally.slowestGestureSeconds = took.count();
                tally.slowestGesture = i;
            }
        }
    } catch (const std::runtime_error&) {
        return;  // the failure is already reported
    }

    controller.clearScreen();
    user.check("after the final Clear screen");
    EXPECT_EQ(controller.drawing().lines().size(), 0u);
    EXPECT_EQ(controller.drawing().constraints().size(), 0u);

    std::printf(
        "soak: %d gestures, %ld events; %ld strokes made %ld lines; %ld line drags, %ld endpoint "
        "drags, %ld marker picks, %ld constraints and %ld lines deleted, %ld clears; at most %zu "
        "lines and %zu constraints at once; slowest gesture #%d took %.3f s; peak RSS %ld kB\n",
        gestures, tally.events, tally.strokes, tally.linesDrawn, tally.lineDrags,
        tally.endpointDrags, tally.markerPicks, tally.constraintsDeleted, tally.linesDeleted,
        tally.clears, tally.mostLines, tally.mostConstraints, tally.slowestGesture,
        tally.slowestGestureSeconds, peakResidentKilobytes());
    // The run reached every kind of gesture it is meant to stress.
    EXPECT_GT(tally.linesDrawn, gestures / 10);
    EXPECT_GT(tally.endpointDrags, gestures / 1000);
    EXPECT_GT(tally.lineDrags, gestures / 1000);
    EXPECT_GT(tally.constraintsDeleted, gestures / 1000);
    EXPECT_GT(tally.linesDeleted, gestures / 1000);
}

}  // namespace
}  // namespace orlek
