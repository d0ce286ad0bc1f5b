// Full repaint of a large drawing: through the core alone (a painter that
// draws nothing), through FOX onto a real canvas, and as plain Xlib calls
// drawing the same lines on the same window, side by side. Also one drag
// step (a motion that moves one line and repaints what changed), and an
// expose of the whole canvas, each beside its floor: the very calls the
// controller made, replayed as plain Xlib calls straight onto the window,
// and the same off screen with one copy onto the window, as the canvas
// draws.
//
// Needs an X display, e.g.:
//   Xvfb :74 -screen 0 1280x1024x24 -nolisten tcp &
//   DISPLAY=:74 ./orlek_bench_repaint
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <fx.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "app/FoxCanvasSurface.h"
#include "geometry/ConnectionConstraint.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

namespace {

// The canvas of the 800x600 main window.
constexpr int canvasWidth = 696;
constexpr int canvasHeight = 517;

// A canvas of the window's size that keeps its pixels, as the window's
// does, and remembers every call made on it; with a backdrop, also where a
// step took the backdrop's pixels (see backdropCopies).
orlek::HeadlessCanvas::Options recordingCanvas(bool backdrop = false) {
    return {.width = canvasWidth,
            .height = canvasHeight,
            .mode = orlek::HeadlessCanvas::Mode::record,
            .keepsPixels = true,
            .backdrop = backdrop};
}

struct BenchLine {
    orlek::Point from;
    orlek::Point to;
    orlek::LineColor color;
    int width;
};

const orlek::LineColor palette[] = {{0, 0, 0},     {127, 127, 127}, {255, 0, 0},   {255, 255, 0},
                                    {255, 0, 255}, {0, 255, 0},     {0, 255, 255}, {0, 0, 255}};

// Pairs of slanted lines all over the canvas, in all pen colours and widths.
// Each pair is handed over as one stroke: lines of one stroke are compared
// only with each other, and the pair is built to share no relation (no
// joint, no near horizontal or vertical, lengths 40 or more apart), so the
// drawing holds the lines and no constraints.
std::vector<BenchLine> makeLines(int count) {
    std::mt19937 random(20240601U + static_cast<unsigned>(count));
    std::uniform_int_distribution<int> x(20, canvasWidth - 20);
    std::uniform_int_distribution<int> y(20, canvasHeight - 20);
    std::uniform_real_distribution<double> slant(25.0, 65.0);
    std::uniform_int_distribution<int> pick(0, 7);
    std::uniform_int_distribution<int> width(1, 5);
    std::vector<BenchLine> lines;
    for (int i = 0; i < count; ++i) {
        const bool shortOne = i % 2 == 0;
        const double length = shortOne ? 20.0 : 70.0;
        const double angle = slant(random) * (i % 4 < 2 ? 1.0 : -1.0) * std::numbers::pi / 180.0;
        const orlek::Point from(x(random), y(random));
        const orlek::Point to(from.x + static_cast<int>(std::lround(length * std::cos(angle))),
                              from.y + static_cast<int>(std::lround(length * std::sin(angle))));
        lines.push_back({from, to, palette[pick(random)], width(random)});
    }
    return lines;
}

void fill(orlek::SketchController& controller, const std::vector<BenchLine>& lines) {
    const orlek::TraceSilencer quiet;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Numbered by the drawing, as the controller's lines are: the undo
        // history follows lines by their numbers.
        auto line = controller.scene().drawing().makeLine(lines[i].from, lines[i].to);
        line->setColor(lines[i].color);
        line->setWidth(static_cast<std::uint8_t>(lines[i].width));
        controller.scene().addLine(std::move(line));
        if (i % 2 == 1 || i + 1 == lines.size()) controller.scene().addLine(nullptr);
    }
}

const std::vector<BenchLine>& linesFor(int count) {
    static std::map<int, std::vector<BenchLine>> cache;
    auto [it, fresh] = cache.try_emplace(count);
    if (fresh) it->second = makeLines(count);
    return it->second;
}

// The lines as the drawing holds them once the scene has straightened them,
// oldest first: what a repaint draws.
const std::vector<BenchLine>& drawnLinesFor(int count) {
    static std::map<int, std::vector<BenchLine>> cache;
    auto [it, fresh] = cache.try_emplace(count);
    if (fresh) {
        orlek::HeadlessCanvas surface(
            {.width = canvasWidth, .height = canvasHeight, .keepsPixels = false});
        orlek::SketchController controller(surface);
        fill(controller, linesFor(count));
        for (const orlek::Line* line : controller.drawing().lines()) {
            it->second.push_back({line->p1(), line->p2(), line->color(), line->width()});
        }
    }
    return it->second;
}

// Joins the lines of every pair (one stroke each) at the first line's end,
// so that the drawing shows a marker for every two lines, as a drawing of
// joined figures does, without asking the recogniser for it.
void joinPairs(orlek::SketchController& controller) {
    std::vector<orlek::Line*> lines(controller.drawing().lines().begin(),
                                    controller.drawing().lines().end());
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        controller.scene().registerConstraint(
            std::make_unique<orlek::ConnectionConstraint>(lines[i], lines[i + 1], 3));
    }
}

// Where a step took the backdrop's pixels: before which of the canvas's
// calls (HeadlessCanvas::canvasCalls), and the area.
std::vector<std::pair<std::size_t, orlek::PixelBox>> backdropCopies(
    const orlek::HeadlessCanvas& canvas) {
    using Use = orlek::HeadlessCanvas::Use;
    std::vector<std::pair<std::size_t, orlek::PixelBox>> copies;
    std::size_t calls = 0;
    for (std::size_t i = 0; i < canvas.steps().size(); ++i) {
        const Use use = canvas.openings()[i].use;
        if (use == Use::backdrop) continue;
        if (use == Use::overBackdrop) copies.emplace_back(calls, canvas.openings()[i].area);
        calls += canvas.steps()[i].size();
    }
    return copies;
}

// The window as it was before it kept its pixels: every repaint is full.
class ForgetfulSurface : public FoxCanvasSurface {
  public:
    using FoxCanvasSurface::FoxCanvasSurface;
    bool keepsPixels() const override { return false; }
};

unsigned long pixelOf(orlek::LineColor c) {
    // The 24-bit TrueColor visual of Xvfb -screen 0 WxHx24.
    return (static_cast<unsigned long>(c.red) << 16) | (static_cast<unsigned long>(c.green) << 8) |
           c.blue;
}

// Recorded painter calls as Xlib calls.
struct XCall {
    enum Kind { foreground, width, line, rectangle, fill, arc, clip, noclip, copy } kind = noclip;
    int v[6] = {};
    unsigned long pixel = 0;
};

std::vector<XCall> toXCalls(const std::vector<std::string>& calls) {
    std::vector<XCall> out;
    for (const std::string& call : calls) {
        XCall x;
        int* v = x.v;
        const char* c = call.c_str();
        if (std::sscanf(c, "fg %d,%d,%d", &v[0], &v[1], &v[2]) == 3) {
            x.kind = XCall::foreground;
            x.pixel = pixelOf({static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                               static_cast<std::uint8_t>(v[2])});
        } else if (std::sscanf(c, "width %d", &v[0]) == 1) {
            x.kind = XCall::width;
        } else if (std::sscanf(c, "line %d,%d %d,%d", &v[0], &v[1], &v[2], &v[3]) == 4) {
            x.kind = XCall::line;
        } else if (std::sscanf(c, "rect %d,%d %dx%d", &v[0], &v[1], &v[2], &v[3]) == 4) {
            x.kind = XCall::rectangle;
        } else if (std::sscanf(c, "fill %d,%d %dx%d", &v[0], &v[1], &v[2], &v[3]) == 4) {
            x.kind = XCall::fill;
        } else if (std::sscanf(c, "arc %d,%d %dx%d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4],
                               &v[5]) == 6) {
            x.kind = XCall::arc;
        } else if (std::sscanf(c, "clip %d,%d %dx%d", &v[0], &v[1], &v[2], &v[3]) == 4) {
            x.kind = XCall::clip;
        } else if (call == "noclip") {
            x.kind = XCall::noclip;
        } else {
            continue;  // no labels in these drawings
        }
        out.push_back(x);
    }
    return out;
}

// Onto `target` (the window or a pixmap); `from`: where copies take their
// pixels.
void playXCalls(Display* display, Drawable target, GC gc, const std::vector<XCall>& calls,
                Pixmap from = None) {
    for (const XCall& x : calls) {
        const int* v = x.v;
        switch (x.kind) {
            case XCall::copy:
                XCopyArea(display, from, target, gc, v[0], v[1], static_cast<unsigned>(v[2]),
                          static_cast<unsigned>(v[3]), v[0], v[1]);
                break;
            case XCall::foreground:
                XSetForeground(display, gc, x.pixel);
                break;
            case XCall::width:
                XSetLineAttributes(display, gc, static_cast<unsigned>(v[0]), LineSolid, CapButt,
                                   JoinMiter);
                break;
            case XCall::line:
                XDrawLine(display, target, gc, v[0], v[1], v[2], v[3]);
                break;
            case XCall::rectangle:
                XDrawRectangle(display, target, gc, v[0], v[1], static_cast<unsigned>(v[2]),
                               static_cast<unsigned>(v[3]));
                break;
            case XCall::fill:
                XFillRectangle(display, target, gc, v[0], v[1], static_cast<unsigned>(v[2]),
                               static_cast<unsigned>(v[3]));
                break;
            case XCall::arc:
                XDrawArc(display, target, gc, v[0], v[1], static_cast<unsigned>(v[2]),
                         static_cast<unsigned>(v[3]), v[4], v[5]);
                break;
            case XCall::clip: {
                XRectangle r{static_cast<short>(v[0]), static_cast<short>(v[1]),
                             static_cast<unsigned short>(v[2]), static_cast<unsigned short>(v[3])};
                XSetClipRectangles(display, gc, 0, 0, &r, 1, Unsorted);
                break;
            }
            case XCall::noclip:
                XSetClipMask(display, gc, None);
                break;
        }
    }
}

// One FOX application with a main window holding only a canvas, shared by
// all FOX and Xlib benchmarks.
class FoxStage {
  public:
    static FoxStage* get() {
        static std::unique_ptr<FoxStage> stage = make();
        return stage.get();
    }

    FX::FXCanvas* canvas() const { return canvas_; }
    Display* display() const { return static_cast<Display*>(app_.getDisplay()); }
    Window window() const { return static_cast<Window>(canvas_->id()); }

  private:
    static std::unique_ptr<FoxStage> make() {
        // FOX ends the program when it finds no display; ask first.
        Display* probe = XOpenDisplay(nullptr);
        if (probe == nullptr) return nullptr;
        XCloseDisplay(probe);
        return std::unique_ptr<FoxStage>(new FoxStage);
    }

    FoxStage() : app_("OrlekBench", "") {
        int argc = 1;
        static char name[] = "orlek_bench_repaint";
        char* argv[] = {name, nullptr};
        app_.init(argc, argv);
        auto* window = new FX::FXMainWindow(&app_, "Orlek bench", nullptr, nullptr, FX::DECOR_ALL,
                                            0, 0, canvasWidth, canvasHeight, 0, 0, 0, 0, 0, 0);
        canvas_ = new FX::FXCanvas(window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
        app_.create();
        window->show(FX::PLACEMENT_SCREEN);
        // Drawing on an unmapped window costs nothing: wait until it shows.
        XWindowAttributes attributes{};
        do {
            app_.runWhileEvents();
            XSync(display(), False);
            XGetWindowAttributes(display(), this->window(), &attributes);
        } while (attributes.map_state != IsViewable);
        app_.runWhileEvents();
    }

    FX::FXApp app_;
    FX::FXCanvas* canvas_ = nullptr;
};

void BM_RepaintNullPainter(benchmark::State& state) {
    const auto& lines = linesFor(static_cast<int>(state.range(0)));
    orlek::HeadlessCanvas surface(
        {.width = canvasWidth, .height = canvasHeight, .keepsPixels = false});
    orlek::SketchController controller(surface);
    fill(controller, lines);
    for (auto _ : state) controller.redraw();
    state.counters["lines"] = static_cast<double>(controller.drawing().lines().size());
    state.counters["constraints"] = static_cast<double>(controller.drawing().constraints().size());
}

// Arg 1: constraint markers shown (1) or hidden (0). Hidden, the repaint
// draws exactly what the Xlib floor draws.
void BM_RepaintFox(benchmark::State& state) {
    FoxStage* stage = FoxStage::get();
    if (stage == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const auto& lines = linesFor(static_cast<int>(state.range(0)));
    FoxCanvasSurface surface(stage->canvas());
    orlek::SketchController controller(surface);
    fill(controller, lines);
    controller.setConstraintsShown(state.range(1) != 0);
    for (auto _ : state) {
        controller.redraw();
        XSync(stage->display(), False);
    }
    state.counters["lines"] = static_cast<double>(controller.drawing().lines().size());
    state.counters["constraints"] = static_cast<double>(controller.drawing().constraints().size());
}

// Where a floor draws: straight onto the window, or, as the canvas draws
// without flicker, into a pixmap of the canvas's size copied onto the
// window in one go.
class FloorTarget {
  public:
    FloorTarget(FoxStage& stage, bool offscreen)
        : display_(stage.display()),
          window_(stage.window()),
          buffer_(offscreen ? XCreatePixmap(display_, window_, canvasWidth, canvasHeight,
                                            static_cast<unsigned>(DefaultDepth(display_, 0)))
                            : None),
          gc_(XCreateGC(display_, window_, 0, nullptr)) {}
    ~FloorTarget() {
        XFreeGC(display_, gc_);
        if (buffer_ != None) XFreePixmap(display_, buffer_);
    }
    FloorTarget(const FloorTarget&) = delete;
    FloorTarget& operator=(const FloorTarget&) = delete;

    Display* display() const { return display_; }
    Drawable drawable() const { return buffer_ != None ? buffer_ : window_; }
    GC gc() const { return gc_; }
    // Puts what was drawn on the window and waits until the server has.
    void show() const {
        XSetClipMask(display_, gc_, None);
        if (buffer_ != None) {
            XCopyArea(display_, buffer_, window_, gc_, 0, 0, canvasWidth, canvasHeight, 0, 0);
        }
        XSync(display_, False);
    }

  private:
    Display* display_;
    Window window_;
    Pixmap buffer_;
    GC gc_;
};

// The floor: the same background and lines as direct Xlib calls, setting
// colour and width before every line as the lines themselves do.
void repaintXlib(benchmark::State& state, bool offscreen) {
    FoxStage* stage = FoxStage::get();
    if (stage == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const auto& lines = drawnLinesFor(static_cast<int>(state.range(0)));
    const FloorTarget target(*stage, offscreen);
    Display* display = target.display();
    const Drawable to = target.drawable();
    GC gc = target.gc();
    for (auto _ : state) {
        XSetForeground(display, gc, pixelOf({255, 255, 255}));
        XFillRectangle(display, to, gc, 0, 0, canvasWidth, canvasHeight);
        for (const BenchLine& line : lines) {
            XSetForeground(display, gc, pixelOf(line.color));
            XSetLineAttributes(display, gc, static_cast<unsigned>(line.width), LineSolid, CapButt,
                               JoinMiter);
            XDrawLine(display, to, gc, line.from.x, line.from.y, line.to.x, line.to.y);
        }
        target.show();
    }
}

void BM_RepaintXlib(benchmark::State& state) {
    repaintXlib(state, false);
}
void BM_RepaintXlibOffscreen(benchmark::State& state) {
    repaintXlib(state, true);
}

// Makes the drawing of `count` lines, joined in pairs when `markers`, and
// shows or hides the markers.
void makeDrawing(orlek::SketchController& controller, int count, bool markers) {
    fill(controller, linesFor(count));
    if (markers) joinPairs(controller);
    controller.setConstraintsShown(markers);
}

// Whether the line has a joint other than `except`.
bool joinedBeyond(const orlek::Line* line, const orlek::Constraint* except) {
    for (const orlek::Constraint* c : line->constraints()) {
        if (c != except && c->kind() == orlek::ConstraintKind::connection) return true;
    }
    return false;
}

// Picks, by its middle, the newest line that a press there picks whole
// (older lines come first where they cross it), ready to drag it; false
// when there is none.
bool pickNewest(orlek::SketchController& controller, orlek::Point& grip) {
    const orlek::TraceSilencer quiet;
    const orlek::Drawing& drawing = controller.drawing();
    for (auto it = drawing.lines().end(); it != drawing.lines().begin();) {
        orlek::Line* line = *--it;
        grip = line->midpoint();
        if (drawing.firstLineNear(grip) != line || line->endpointGrabbedAt(grip) != 0) continue;
        // A line joined to others drags them along: take one that moves
        // alone, or with the one line it is joined to.
        const orlek::Constraint* own = nullptr;
        for (const orlek::Constraint* c : line->constraints()) {
            if (c->kind() == orlek::ConstraintKind::connection) own = c;
        }
        if (joinedBeyond(line, own) ||
            (own != nullptr && joinedBeyond(own->otherLine(line), own))) {
            continue;
        }
        controller.rightButtonPress(grip, 1);
        return controller.pen().draggedLine == line && controller.pen().draggedEnd == 0;
    }
    return false;
}

// A controller painting through `surface` on the drawing of a drag or expose
// case (arg 0: lines; arg 1: markers shown), painted once.
struct CaseDrawing {
    CaseDrawing(orlek::CanvasSurface& surface, const benchmark::State& state)
        : controller(surface) {
        makeDrawing(controller, static_cast<int>(state.range(0)), state.range(1) != 0);
        controller.redraw();
    }

    orlek::SketchController controller;
};

// Presses on the newest line that moves alone or with one partner, ready to
// drag it; false (and the case skipped) when there is none.
bool startDrag(benchmark::State& state, orlek::SketchController& controller, orlek::Point& grip) {
    if (pickNewest(controller, grip)) return true;
    state.SkipWithError("the press did not pick a whole line");
    return false;
}

// The floor of a repaint: its calls, recorded from the controller, replayed
// as Xlib calls straight onto the window, or off screen and copied.
void replayAsXlib(benchmark::State& state, FoxStage& stage,
                  const std::vector<std::string>& recorded, bool offscreen = false) {
    const std::vector<XCall> calls = toXCalls(recorded);
    const FloorTarget target(stage, offscreen);
    for (auto _ : state) {
        playXCalls(target.display(), target.drawable(), target.gc(), calls);
        target.show();
    }
    state.counters["calls"] = static_cast<double>(calls.size());
}

FoxStage* stageOrSkip(benchmark::State& state) {
    FoxStage* stage = FoxStage::get();
    if (stage == nullptr) state.SkipWithError("no X display");
    return stage;
}

// One motion of a right-button drag: the scene moves the newest line (3
// pixels, back and forth) and the canvas repaints what changed, off screen,
// then shows it. Template: a window that forgets its pixels repaints in
// full, as every motion did before.
template <class Surface>
void BM_DragStepFox(benchmark::State& state) {
    FoxStage* stage = stageOrSkip(state);
    if (stage == nullptr) return;
    Surface surface(stage->canvas());
    CaseDrawing drawn(surface, state);
    orlek::SketchController& controller = drawn.controller;
    orlek::Point grip;
    if (!startDrag(state, controller, grip)) return;
    int step = 0;
    for (auto _ : state) {
        grip.x += (step++ % 2 == 0) ? 3 : -3;
        controller.motion(grip);
        XSync(stage->display(), False);
    }
    controller.rightRelease(grip);
    state.counters["lines"] = static_cast<double>(controller.drawing().lines().size());
    state.counters["constraints"] = static_cast<double>(controller.drawing().constraints().size());
}

// The first motion of a drag, which paints the backdrop: press, motion,
// release, with only the motion timed.
void BM_DragFirstMotionFox(benchmark::State& state) {
    FoxStage* stage = stageOrSkip(state);
    if (stage == nullptr) return;
    FoxCanvasSurface surface(stage->canvas());
    CaseDrawing drawn(surface, state);
    orlek::SketchController& controller = drawn.controller;
    orlek::Point grip;
    if (!startDrag(state, controller, grip)) return;
    const orlek::Line* line = controller.pen().draggedLine;
    controller.rightRelease(grip);
    const orlek::TraceSilencer quiet;
    for (auto _ : state) {
        state.PauseTiming();
        // Each drag ends with the line back in its place, where a press
        // picks it again (a few pixels off, an older line may lie nearer).
        controller.rightButtonPress(grip, 1);
        XSync(stage->display(), False);
        if (controller.pen().draggedLine != line || controller.pen().draggedEnd != 0) {
            state.SkipWithError("the press did not pick the line again");
            break;
        }
        state.ResumeTiming();
        controller.motion(grip + orlek::Point{3, 0});
        XSync(stage->display(), False);
        state.PauseTiming();
        controller.motion(grip);
        controller.rightRelease(grip);
        XSync(stage->display(), False);
        state.ResumeTiming();
    }
}

// The floor of a step from the backdrop: the copy of the backdrop into the
// region and the calls the controller made after it, as plain Xlib calls
// onto the window (the backdrop a pixmap of the window's size).
void BM_DragStepOverBackdropXlib(benchmark::State& state) {
    FoxStage* stage = stageOrSkip(state);
    if (stage == nullptr) return;
    orlek::HeadlessCanvas surface(recordingCanvas(true));
    CaseDrawing drawn(surface, state);
    orlek::Point grip;
    if (!startDrag(state, drawn.controller, grip)) return;
    drawn.controller.motion(grip + orlek::Point{3, 0});  // paints the backdrop
    surface.clearSteps();
    drawn.controller.motion(grip);
    const std::vector<std::pair<std::size_t, orlek::PixelBox>> copies = backdropCopies(surface);
    if (copies.empty()) {
        state.SkipWithError("the step did not come from the backdrop");
        return;
    }
    const std::vector<std::string> recorded = surface.canvasCalls();
    std::vector<XCall> calls;
    std::size_t next = 0;
    for (std::size_t i = 0; i <= recorded.size(); ++i) {
        for (; next < copies.size() && copies[next].first == i; ++next) {
            const orlek::PixelBox& a = copies[next].second;
            XCall copy;
            copy.kind = XCall::copy;
            copy.v[0] = static_cast<int>(a.left);
            copy.v[1] = static_cast<int>(a.top);
            copy.v[2] = static_cast<int>(a.right - a.left + 1);
            copy.v[3] = static_cast<int>(a.bottom - a.top + 1);
            calls.push_back(copy);
        }
        if (i < recorded.size()) {
            const std::vector<XCall> one = toXCalls({recorded[i]});
            calls.insert(calls.end(), one.begin(), one.end());
        }
    }
    Display* display = stage->display();
    const Window window = stage->window();
    const Pixmap backdrop = XCreatePixmap(display, window, canvasWidth, canvasHeight,
                                          static_cast<unsigned>(DefaultDepth(display, 0)));
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, pixelOf({255, 255, 255}));
    XFillRectangle(display, backdrop, gc, 0, 0, canvasWidth, canvasHeight);
    for (auto _ : state) {
        playXCalls(display, window, gc, calls, backdrop);
        XSetClipMask(display, gc, None);
        XSync(display, False);
    }
    XFreeGC(display, gc);
    XFreePixmap(display, backdrop);
    state.counters["calls"] = static_cast<double>(calls.size());
    state.counters["copies"] = static_cast<double>(copies.size());
}

// The drag step's floor, recorded on a canvas that keeps its pixels.
void BM_DragStepXlib(benchmark::State& state) {
    FoxStage* stage = stageOrSkip(state);
    if (stage == nullptr) return;
    orlek::HeadlessCanvas surface(recordingCanvas());
    CaseDrawing drawn(surface, state);
    orlek::Point grip;
    if (!startDrag(state, drawn.controller, grip)) return;
    surface.clearSteps();
    drawn.controller.motion(grip + orlek::Point{3, 0});
    replayAsXlib(state, *stage, surface.canvasCalls());
}

// An expose of the whole canvas, repainted off screen and shown; and its
// floors, straight onto the window and off screen.
void BM_ExposeFox(benchmark::State& state) {
    FoxStage* stage = stageOrSkip(state);
    if (stage == nullptr) return;
    FoxCanvasSurface surface(stage->canvas());
    CaseDrawing drawn(surface, state);
    for (auto _ : state) {
        drawn.controller.repaintArea({0, 0, canvasWidth - 1, canvasHeight - 1});
        XSync(stage->display(), False);
    }
}

void exposeXlib(benchmark::State& state, bool offscreen) {
    FoxStage* stage = stageOrSkip(state);
    if (stage == nullptr) return;
    orlek::HeadlessCanvas surface(recordingCanvas());
    CaseDrawing drawn(surface, state);
    surface.clearSteps();
    drawn.controller.repaintArea({0, 0, canvasWidth - 1, canvasHeight - 1});
    replayAsXlib(state, *stage, surface.canvasCalls(), offscreen);
}

void BM_ExposeXlib(benchmark::State& state) {
    exposeXlib(state, false);
}
void BM_ExposeXlibOffscreen(benchmark::State& state) {
    exposeXlib(state, true);
}

}  // namespace

BENCHMARK(BM_RepaintNullPainter)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintXlib)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintXlibOffscreen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFox)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
// Arguments: lines, markers shown.
BENCHMARK(BM_DragStepFox<FoxCanvasSurface>)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepXlib)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepOverBackdropXlib)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFirstMotionFox)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepFox<ForgetfulSurface>)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExposeFox)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExposeXlib)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ExposeXlibOffscreen)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
