// Repainting only what changed must leave the canvas exactly as a full
// repaint would. Two controllers get the same random session: one paints on
// a raster canvas that keeps its pixels (so it repaints only what changed),
// the other on one that does not (so every repaint is full). After every
// event both canvases must hold the same pixels and both drawings the same
// document, markers' hit places included. The same holds when the canvas
// has a backdrop, from which drag steps repaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/DocumentFormat.h"
#include "geometry/ConnectionConstraint.h"
#include "interaction/ControllerEvent.h"
#include "interaction/DragRepaint.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/RepaintRegion.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"
#include "tests/harness/RandomGestures.h"

namespace orlek {
namespace {

// A canvas of pixels in memory, drawn through cairo as a picture is (see
// HeadlessCanvas). One that keeps pixels gets repaints of only what changed.
// A crisp canvas draws shapes without antialiasing, as the X server draws
// them: each sets the pixels it covers whatever lay there (what a backdrop
// needs). Text is still blended with what lies below it.
HeadlessCanvas::Options raster(int width, int height, bool keeps, bool backdrop = false,
                               bool crisp = false) {
    return {.width = width,
            .height = height,
            .mode = HeadlessCanvas::Mode::raster,
            .keepsPixels = keeps,
            .backdrop = backdrop,
            .crisp = crisp};
}

// What the controller may ask of a canvas: areas within it, a backdrop only
// of one that has it, and on a painter for an area a clip to just that area
// (one over the backdrop may clip anywhere in its area).
class CanvasRules : public HeadlessCanvas::Watcher {
  public:
    explicit CanvasRules(HeadlessCanvas& canvas) : canvas_(canvas) { canvas_.setWatcher(this); }
    ~CanvasRules() { canvas_.setWatcher(nullptr); }
    CanvasRules(const CanvasRules&) = delete;
    CanvasRules& operator=(const CanvasRules&) = delete;

    void opened(HeadlessCanvas::Use use, const PixelBox& area) override {
        if (use == HeadlessCanvas::Use::whole) return;
        if (use != HeadlessCanvas::Use::area) {
            EXPECT_TRUE(canvas_.hasBackdrop());
        }
        EXPECT_FALSE(area.empty());
        EXPECT_GE(area.left, 0);
        EXPECT_GE(area.top, 0);
        EXPECT_LT(area.right, canvas_.width());
        EXPECT_LT(area.bottom, canvas_.height());
    }
    void clipped(HeadlessCanvas::Use use, const PixelBox& area, const PixelBox& clip) override {
        if (use == HeadlessCanvas::Use::overBackdrop) {
            EXPECT_EQ(clip.intersectedWith(area), clip) << "a clip beyond the area";
        } else {
            EXPECT_EQ(clip, area);
        }
    }
    void copiedToBackdrop() override { EXPECT_TRUE(canvas_.hasBackdrop()); }

  private:
    HeadlessCanvas& canvas_;
};

// Where two pictures first differ, or an empty string.
std::string firstDifference(const std::vector<std::uint32_t>& partial,
                            const std::vector<std::uint32_t>& full, int width) {
    for (std::size_t i = 0; i < partial.size(); ++i) {
        if (partial[i] == full[i]) continue;
        char text[96];
        std::snprintf(text, sizeof text, "pixel %d,%d is %06x, a full repaint gives %06x",
                      static_cast<int>(i % width), static_cast<int>(i / width), partial[i],
                      full[i]);
        return text;
    }
    return {};
}

constexpr int canvasWidth = 360;
constexpr int canvasHeight = 280;

// Gestures a user makes, aimed at what is on the canvas: strokes (some from
// an endpoint, some leaving the canvas), drags of lines and endpoints,
// marker picks, deletions, pen changes, labels, undo, exposes.
class Session : public test::RandomGestures {
  public:
    Session(unsigned seed, SketchController& partial, SketchController& full,
            HeadlessCanvas& partialCanvas, HeadlessCanvas& fullCanvas, int dragMoves = 6)
        : RandomGestures(seed),
          dragMoves_(dragMoves),
          partial_(partial),
          full_(full),
          partialCanvas_(partialCanvas),
          fullCanvas_(fullCanvas) {}

    void gesture() {
        const int choice = uniform(0, 99);
        if (choice < 30) {
            stroke();
        } else if (choice < 42) {
            strokeFromEndpoint();
        } else if (choice < 60) {
            drag();
        } else if (choice < 67) {
            pickMarker();
        } else if (choice < 73) {
            deleteLine();
        } else if (choice < 80) {
            pen();
        } else if (choice < 84) {
            label();
        } else if (choice < 88) {
            send(commandEvent(uniform(0, 3) == 0 ? ControllerEvent::Kind::redo
                                                 : ControllerEvent::Kind::undo));
        } else if (choice < 93) {
            expose();
        } else if (choice < 97) {
            ControllerEvent e =
                commandEvent(partial_.constraintsShown() ? ControllerEvent::Kind::hide
                                                         : ControllerEvent::Kind::show);
            if (uniform(0, 2) != 0) e.kind = ControllerEvent::Kind::show;
            send(e);
        } else if (choice < 98) {
            send(commandEvent(ControllerEvent::Kind::clear));
        } else {
            press(uniform(0, 1) == 0, canvasPoint());
            release(true, canvasPoint());
            release(false, canvasPoint());
        }
    }

    int events() const { return events_; }

  private:
    Point canvasPoint() {
        return {uniform(-20, canvasWidth + 20), uniform(-20, canvasHeight + 20)};
    }

    // Both controllers hold the same drawing: gestures aim at the first.
    const Drawing& aimedAt() const override { return partial_.drawing(); }

    void send(const ControllerEvent& event) override {
        ++events_;
        if (std::getenv("DUMP"))
            std::fprintf(stderr, "%d %s\n", events_, describeEvent(event).c_str());
        applyEvent(partial_, event);
        applyEvent(full_, event);
        compare(describeEvent(event));
    }

    void compare(const std::string& what) {
        if (::testing::Test::HasFailure()) return;
        const std::string difference =
            partialCanvas_.samePixels(fullCanvas_)
                ? std::string()
                : firstDifference(partialCanvas_.pixels(), fullCanvas_.pixels(), canvasWidth);
        if (!difference.empty() && std::getenv("DUMP")) {
            const auto a = partialCanvas_.pixels();
            const auto b = fullCanvas_.pixels();
            std::size_t i = 0;
            while (a[i] == b[i]) ++i;
            const int px = static_cast<int>(i % canvasWidth),
                      py = static_cast<int>(i / canvasWidth);
            for (int y = py - 12; y <= py + 12; ++y) {
                std::string row;
                for (int x = px - 12; x <= px + 12; ++x) {
                    if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight) {
                        row += ' ';
                        continue;
                    }
                    auto c = [](std::uint32_t v) {
                        return v == 0xffffffu ? '.' : v == 0xff0000u ? 'r' : v == 0 ? '#' : '?';
                    };
                    const std::size_t k = static_cast<std::size_t>(y) * canvasWidth + x;
                    row += c(a[k]);
                    row += c(b[k]);
                }
                std::fprintf(stderr, "%s\n", row.c_str());
            }
        }
        ASSERT_EQ(difference, "") << "after event " << events_ << ": " << what << "\n"
                                  << (std::getenv("DUMP")
                                          ? writeDocument(partial_.document()) + "\n----\n" +
                                                writeDocument(full_.document())
                                          : "");
        // Markers are hit where they were last drawn: that too must not change.
        ASSERT_TRUE(partial_.drawing().state() == full_.drawing().state())
            << "after event " << events_ << ": " << what;
    }

    void drawThrough(Point start, const std::vector<Point>& corners) {
        press(true, start);
        Point at = start;
        for (Point corner : corners) at = moveTo(at, corner, uniform(6, 30));
        release(true, at);
    }

    void stroke() {
        const Point start = canvasPoint();
        std::vector<Point> corners;
        Point at = start;
        for (int i = 0, n = uniform(1, 4); i < n; ++i) {
            at = near(at, 110);
            corners.push_back(at);
        }
        if (corners.size() >= 3 && uniform(0, 1) == 0) corners.push_back(near(start, 4));
        drawThrough(start, corners);
    }

    void strokeFromEndpoint() {
        const Line* line = anyLine();
        if (line == nullptr) return stroke();
        const Point start = near(uniform(0, 1) != 0 ? line->p1() : line->p2(), 5);
        std::vector<Point> corners{near(start, 90)};
        if (uniform(0, 2) == 0) corners.push_back(near(corners.back(), 70));
        drawThrough(start, corners);
    }

    void drag() {
        const Line* line = anyLine();
        if (line == nullptr) return stroke();
        Point at =
            uniform(0, 2) == 0 ? line->midpoint() : (uniform(0, 1) != 0 ? line->p1() : line->p2());
        press(false, at);
        for (int i = 0, n = uniform(1, dragMoves_); i < n; ++i) {
            at = moveTo(at, near(at, 25), uniform(2, 9));
        }
        release(false, at);
    }

    void pickMarker() {
        const ConnectionConstraint* picked = anyJoint();
        if (picked == nullptr) return drag();
        const Point joint = picked->joint();
        Point at = joint + Point{uniform(0, 1) != 0 ? 5 : -5, uniform(-2, 2)};
        press(false, at);
        if (uniform(0, 1) == 0) {
            at = at + Point{12, 0};
            move(at);
            if (uniform(0, 1) == 0) {
                at = at - Point{12, 0};
                move(at);
            }
        }
        release(false, at);
    }

    void deleteLine() {
        const Line* line = anyLine();
        if (line == nullptr) return stroke();
        const Point at = line->midpoint();
        press(false, at);
        release(false, at);
        press(false, at, 2);
        release(false, at);
    }

    void pen() {
        static const LineColor colors[] = {
            {0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 255}};
        ControllerEvent e;
        if (uniform(0, 1) == 0) {
            e.kind = ControllerEvent::Kind::setColor;
            e.color = colors[uniform(0, 4)];
        } else {
            e.kind = ControllerEvent::Kind::setWidth;
            e.width = static_cast<std::uint8_t>(uniform(1, 5));
        }
        send(e);
    }

    void label() {
        static const char* const texts[] = {"", "a", "wall", "WWWWWWWW", "\xc5\xa1ir\xc5\xa1ina"};
        ControllerEvent e = commandEvent(ControllerEvent::Kind::text);
        e.text = texts[uniform(0, 4)];
        send(e);
    }

    void expose() {
        const int x = uniform(0, canvasWidth - 1);
        const int y = uniform(0, canvasHeight - 1);
        const PixelBox area{x, y, std::min(x + uniform(0, 120), canvasWidth - 1),
                            std::min(y + uniform(0, 120), canvasHeight - 1)};
        ++events_;
        partial_.repaintArea(area);
        full_.repaintArea(area);
        compare("expose");
    }

    int dragMoves_;
    SketchController& partial_;
    SketchController& full_;
    HeadlessCanvas& partialCanvas_;
    HeadlessCanvas& fullCanvas_;
    int events_ = 0;
};

// ORLEK_REPAINT_SEEDS in the environment runs more sessions.
unsigned seeds() {
    const char* text = std::getenv("ORLEK_REPAINT_SEEDS");
    return text != nullptr && std::atoi(text) > 0 ? static_cast<unsigned>(std::atoi(text)) : 6;
}

TEST(PartialRepaint, EqualsAFullRepaintAfterEveryEventOfRandomSessions) {
    const TraceSilencer quiet;
    long events = 0;
    long fullPaints = 0;
    for (unsigned seed = 1; seed <= seeds() && !HasFailure(); ++seed) {
        HeadlessCanvas partialCanvas(raster(canvasWidth, canvasHeight, true));
        HeadlessCanvas fullCanvas(raster(canvasWidth, canvasHeight, false));
        const CanvasRules partialRules(partialCanvas);
        const CanvasRules fullRules(fullCanvas);
        SketchController partial(partialCanvas);
        SketchController full(fullCanvas);
        // Both canvases start from the same full repaint, as a window's first expose.
        partial.redraw();
        full.redraw();
        Session session(seed, partial, full, partialCanvas, fullCanvas);
        for (int i = 0; i < 60 && !HasFailure(); ++i) session.gesture();
        events += session.events();
        fullPaints += partialCanvas.opened(HeadlessCanvas::Use::whole);
        SCOPED_TRACE("seed " + std::to_string(seed));
    }
    // The sessions must mostly have repainted in part, not in full.
    EXPECT_GT(events, 2000);
    EXPECT_LT(fullPaints * 5, events);
}

// Drag steps repainted from a backdrop: long drags of lines and endpoints,
// joined figures dragged along, markers shown and hidden, labels, lines
// older and newer than the dragged one crossing it.
TEST(PartialRepaint, DragStepsFromABackdropEqualAFullRepaintAfterEveryEvent) {
    const TraceSilencer quiet;
    long events = 0;
    long steps = 0;
    long backdrops = 0;
    for (unsigned seed = 1; seed <= seeds() && !HasFailure(); ++seed) {
        HeadlessCanvas partialCanvas(raster(canvasWidth, canvasHeight, true, true, true));
        HeadlessCanvas fullCanvas(raster(canvasWidth, canvasHeight, false, false, true));
        const CanvasRules partialRules(partialCanvas);
        const CanvasRules fullRules(fullCanvas);
        SketchController partial(partialCanvas);
        SketchController full(fullCanvas);
        partial.redraw();
        full.redraw();
        Session session(seed + 100, partial, full, partialCanvas, fullCanvas, 24);
        for (int i = 0; i < 60 && !HasFailure(); ++i) session.gesture();
        events += session.events();
        steps += partialCanvas.opened(HeadlessCanvas::Use::overBackdrop);
        backdrops += partialCanvas.backdropCopies();
        SCOPED_TRACE("seed " + std::to_string(seed));
    }
    // Most drag steps must have come from the backdrop, one paint of it a drag.
    EXPECT_GT(steps, 500);
    EXPECT_LT(backdrops * 4, steps);
}

// Fixed figures a drag crosses: the same events on a canvas with a backdrop
// and on one repainted in full, compared after every event.
class BackdropCase {
  public:
    BackdropCase()
        : partialCanvas_(raster(canvasWidth, canvasHeight, true, true, true)),
          fullCanvas_(raster(canvasWidth, canvasHeight, false, false, true)),
          partial_(partialCanvas_),
          full_(fullCanvas_) {
        partial_.redraw();
        full_.redraw();
    }

    void line(Point a, Point b) {
        for (SketchController* c : {&partial_, &full_}) {
            c->scene().addLine(c->scene().drawing().makeLine(a, b));
            c->scene().addLine(nullptr);
            c->redraw();
        }
    }
    void event(const ControllerEvent& e) {
        applyEvent(partial_, e);
        applyEvent(full_, e);
        ASSERT_EQ(firstDifference(partialCanvas_.pixels(), fullCanvas_.pixels(), canvasWidth), "")
            << describeEvent(e);
    }
    // After the first motion, the backdrop (made from the canvas) must be
    // what painting everything but the lines that moved gives.
    void drag(Point from, Point by, int steps) {
        event(pressEvent(false, from));
        std::vector<std::pair<Point, Point>> before;
        for (const Line* line : partial_.drawing().lines())
            before.emplace_back(line->p1(), line->p2());
        const int backdrops = partialCanvas_.backdropCopies();
        for (int i = 1; i <= steps; ++i) {
            event(motionEvent(from + Point{by.x * i / steps, by.y * i / steps}));
            if (i == 1 && partialCanvas_.backdropCopies() > backdrops) backdropLeavesOut(before);
        }
        event(releaseEvent(false, from + by));
    }
    int stepsOverBackdrop() const {
        return partialCanvas_.opened(HeadlessCanvas::Use::overBackdrop);
    }
    // The middle of the drawing's line at that place in drawing order.
    Point middleOf(int index) const {
        auto it = partial_.drawing().lines().begin();
        std::advance(it, index);
        return (*it)->midpoint();
    }

  private:
    void backdropLeavesOut(const std::vector<std::pair<Point, Point>>& before) {
        std::vector<Line*> moved;
        std::size_t i = 0;
        for (Line* line : partial_.drawing().lines()) {
            if (i < before.size() && before[i] != std::make_pair(line->p1(), line->p2())) {
                moved.push_back(line);
            }
            ++i;
        }
        ASSERT_FALSE(moved.empty());
        DragRepaint without;
        without.setMoving(moved);
        HeadlessCanvas fresh(raster(canvasWidth, canvasHeight, false, false, true));
        {
            const std::unique_ptr<Painter> painter = fresh.openPainter();
            without.paintBackdrop(*painter, partial_.drawing(), partial_.constraintsShown(),
                                  {0, 0, canvasWidth - 1, canvasHeight - 1});
        }
        ++backdropsChecked_;
        EXPECT_EQ(firstDifference(partialCanvas_.backdropPixels(), fresh.pixels(), canvasWidth), "")
            << "the backdrop";
    }

  public:
    int backdropsChecked() const { return backdropsChecked_; }

  private:
    int backdropsChecked_ = 0;
    const TraceSilencer quiet_;
    HeadlessCanvas partialCanvas_;
    HeadlessCanvas fullCanvas_;
    CanvasRules partialRules_{partialCanvas_};
    CanvasRules fullRules_{fullCanvas_};
    SketchController partial_;
    SketchController full_;
};

TEST(PartialRepaint, ADragUnderALabelledNewerLineEqualsAFullRepaint) {
    BackdropCase c;
    c.line({40, 140}, {300, 150});  // dragged below the others
    c.line({170, 40}, {185, 250});  // crosses it, labelled over it
    c.event(pressEvent(false, {178, 100}));
    c.event(releaseEvent(false, {178, 100}));
    ControllerEvent label = commandEvent(ControllerEvent::Kind::text);
    label.text = "WWWWWWWWWWWW";
    c.event(label);
    c.line({60, 60}, {140, 230});  // crosses it, newer still
    c.drag({100, 144}, {18, 30}, 12);
    c.drag({100, 174}, {-14, -40}, 10);
    EXPECT_GT(c.stepsOverBackdrop(), 15);
}

TEST(PartialRepaint, ADraggedJointUnderNewerLinesEqualsAFullRepaint) {
    BackdropCase c;
    // Two lines of one stroke meet in a joint; newer lines cross the marker.
    c.event(pressEvent(true, {60, 60}));
    for (Point p : {Point{100, 60}, Point{150, 60}, Point{150, 100}, Point{150, 160}}) {
        c.event(motionEvent(p));
    }
    c.event(releaseEvent(true, {150, 160}));
    c.line({120, 40}, {180, 90});
    c.line({130, 70}, {175, 45});
    // The joint's end, then the whole figure, dragged across the others.
    c.drag({150, 60}, {20, 25}, 9);
    c.drag(c.middleOf(0), {-30, 40}, 9);
    c.event(commandEvent(ControllerEvent::Kind::hide));
    c.drag(c.middleOf(1), {40, -20}, 6);
    EXPECT_GT(c.stepsOverBackdrop(), 15);
}

TEST(PartialRepaint, AnEndDraggedAwayFromAJointAtTheOtherEndEqualsAFullRepaint) {
    BackdropCase c;
    // A corner: its joint stays where it is while the free end moves, and
    // its marker reaches past the line's own footprint.
    c.event(pressEvent(true, {80, 200}));
    for (Point p : {Point{130, 200}, Point{200, 200}, Point{200, 160}, Point{200, 90}}) {
        c.event(motionEvent(p));
    }
    c.event(releaseEvent(true, {200, 90}));
    c.line({60, 190}, {230, 215});  // newer, under the joint's marker
    c.drag({80, 200}, {-30, 40}, 8);
    c.drag({200, 90}, {60, -30}, 8);
    c.event(commandEvent(ControllerEvent::Kind::hide));
    c.drag({50, 240}, {20, 20}, 5);
    EXPECT_GE(c.backdropsChecked(), 2);
    EXPECT_GT(c.stepsOverBackdrop(), 12);
}

// ---- the region ------------------------------------------------------------------

TEST(RepaintRegion, MergesBoxesThatMeetAndKeepsOthersApart) {
    RepaintRegion region;
    region.add({0, 0, 9, 9});
    region.add({10, 0, 19, 9});        // touches the first
    region.add({100, 100, 109, 109});  // apart
    region.add({});                    // empty: nothing
    ASSERT_EQ(region.boxes().size(), 2u);
    EXPECT_EQ(region.boxes()[0], (PixelBox{0, 0, 19, 9}));
    // A box that meets both joins them into one.
    region.add({15, 5, 105, 105});
    ASSERT_EQ(region.boxes().size(), 1u);
    EXPECT_EQ(region.boxes()[0], (PixelBox{0, 0, 109, 109}));
    EXPECT_EQ(region.take().size(), 1u);
    EXPECT_TRUE(region.empty());
}

TEST(RepaintRegion, ManyBoxesApartBecomeOne) {
    RepaintRegion region;
    for (int i = 0; i <= static_cast<int>(RepaintRegion::maximumBoxes); ++i) {
        region.add({i * 100, 0, i * 100 + 9, 9});
    }
    ASSERT_EQ(region.boxes().size(), 1u);
    EXPECT_EQ(
        region.boxes()[0],
        (PixelBox{0, 0, static_cast<std::int64_t>(RepaintRegion::maximumBoxes) * 100 + 9, 9}));
}

// ---- what a partial repaint draws --------------------------------------------

class RegionTest : public ::testing::Test {
  protected:
    RegionTest() : controller(canvas) {}

    Line* addLine(Point a, Point b) {
        auto line = controller.scene().drawing().makeLine(a, b);
        Line* raw = line.get();
        controller.scene().addLine(std::move(line));
        controller.scene().addLine(nullptr);
        return raw;
    }

    void forget() { canvas.clearSteps(); }
    // The area each painter the controller opened was asked for.
    std::vector<PixelBox> areas() const {
        std::vector<PixelBox> out;
        for (const HeadlessCanvas::Opening& opening : canvas.openings())
            out.push_back(opening.area);
        return out;
    }
    int linesDrawn() const {
        const std::vector<std::string> calls = canvas.canvasCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.rfind("line ", 0) == 0;
        }));
    }

    TraceSilencer quiet;
    HeadlessCanvas canvas{{.mode = HeadlessCanvas::Mode::record}};
    SketchController controller;
};

TEST_F(RegionTest, ADragStepRepaintsAroundTheDraggedLineOnlyAndDrawsWhatLiesThere) {
    // A grid of short lines far from the one dragged.
    for (int i = 0; i < 40; ++i) {
        const int x = 400 + (i % 8) * 45;
        const int y = 300 + (i / 8) * 55;
        addLine({x, y}, {x + 25, y + 35});
    }
    addLine({50, 60}, {130, 100});
    controller.redraw();
    controller.rightPress({90, 80});
    forget();
    controller.motion({93, 81});

    ASSERT_EQ(areas().size(), 1u);
    const PixelBox area = areas().front();
    // The old and the new place of the line, with its grab squares.
    EXPECT_LE(area.left, 47);
    EXPECT_LE(area.top, 57);
    EXPECT_GE(area.right, 136);
    EXPECT_GE(area.bottom, 104);
    EXPECT_LT(area.right, 200);
    EXPECT_LT(area.bottom, 200);
    const std::vector<std::string> calls = canvas.canvasCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("clip ", 0), 0u);
    EXPECT_EQ(linesDrawn(), 1);
    EXPECT_EQ(calls.back(), "noclip");
}

TEST_F(RegionTest, NothingChangedRepaintsNothing) {
    addLine({50, 60}, {130, 100});
    controller.redraw();
    forget();
    // A right press on empty canvas, a motion and a release move nothing.
    controller.rightPress({500, 500});
    controller.motion({510, 505});
    controller.rightRelease({510, 505});
    EXPECT_TRUE(areas().empty());
}

TEST_F(RegionTest, AnExposeRepaintsItsAreaWithWhatLiesInIt) {
    addLine({50, 60}, {130, 100});
    addLine({600, 400}, {700, 450});
    controller.redraw();
    forget();
    controller.repaintArea({580, 380, 720, 470});
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(areas().front(), (PixelBox{580, 380, 720, 470}));
    EXPECT_EQ(linesDrawn(), 1);
    EXPECT_EQ(canvas.canvasCalls().front(), "clip 580,380 141x91");
}

TEST_F(RegionTest, AMarkerIsDrawnWhereItsLineNowEndsAndHitThere) {
    Line* a = addLine({100, 100}, {300, 100});
    Line* b = addLine({500, 100}, {500, 400});
    auto* joint = static_cast<ConnectionConstraint*>(
        controller.scene().registerConstraint(std::make_unique<ConnectionConstraint>(a, b, 3)));
    controller.redraw();
    // Drag line a (not joined to b through the joint's walk: the joint is on
    // a's end at (300, 100), b is elsewhere) by its middle.
    controller.rightPress({200, 100});
    controller.motion({200, 130});
    controller.rightRelease({200, 130});
    EXPECT_EQ(joint->joint(), a->p2());
}

}  // namespace
}  // namespace orlek
