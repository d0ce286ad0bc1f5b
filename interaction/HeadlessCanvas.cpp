#include "interaction/HeadlessCanvas.h"

#include <cairo.h>

#include <cstddef>
#include <cstring>
#include <utility>

#include "graphics/NullPainter.h"
#include "graphics/RecordingPainter.h"
#include "picture/CairoPainter.h"

namespace orlek {

namespace {

// Hands every call on to a painter that lives elsewhere.
class RelayPainter : public Painter {
  public:
    explicit RelayPainter(Painter& target) : target_(target) {}

    void setForeground(LineColor color) override { target_.setForeground(color); }
    void setLineWidth(int width) override { target_.setLineWidth(width); }
    void drawLine(Point from, Point to) override { target_.drawLine(from, to); }
    void drawRectangle(int x, int y, int w, int h) override { target_.drawRectangle(x, y, w, h); }
    void fillRectangle(int x, int y, int w, int h) override { target_.fillRectangle(x, y, w, h); }
    void drawArc(int x, int y, int w, int h, int start, int extent) override {
        target_.drawArc(x, y, w, h, start, extent);
    }
    void drawPoint(Point p) override { target_.drawPoint(p); }
    void drawText(Point baseline, std::string_view text) override {
        target_.drawText(baseline, text);
    }
    void setClipRectangle(int x, int y, int w, int h) override {
        target_.setClipRectangle(x, y, w, h);
    }
    void clearClipRectangle() override { target_.clearClipRectangle(); }

  private:
    Painter& target_;
};

PixelBox boxOf(int x, int y, int w, int h) {
    return {x, y, std::int64_t{x} + w - 1, std::int64_t{y} + h - 1};
}

// Pixels in memory with a cairo context on them.
struct Image {
    Image(int width, int height, bool crisp)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          context(cairo_create(surface)) {
        if (crisp) cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    }
    ~Image() {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    std::vector<std::uint32_t> pixels() const {
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface);
        const int h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            std::memcpy(&out[static_cast<std::size_t>(y) * w], data + y * stride,
                        static_cast<std::size_t>(w) * 4);
        }
        for (std::uint32_t& p : out) p &= 0xFFFFFFu;  // RGB24 leaves the top byte undefined
        return out;
    }
    bool same(const Image& other) const {
        cairo_surface_flush(surface);
        cairo_surface_flush(other.surface);
        const int h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        return std::memcmp(cairo_image_surface_get_data(surface),
                           cairo_image_surface_get_data(other.surface),
                           static_cast<std::size_t>(h) * stride) == 0 ||
               pixels() == other.pixels();
    }
    // Copies the box (pixels, both edges included) from `from`.
    void copy(const Image& from, const PixelBox& box) {
        cairo_surface_flush(from.surface);
        cairo_surface_flush(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* source = cairo_image_surface_get_data(from.surface);
        unsigned char* target = cairo_image_surface_get_data(surface);
        for (std::int64_t y = box.top; y <= box.bottom; ++y) {
            std::memcpy(target + y * stride + box.left * 4, source + y * stride + box.left * 4,
                        static_cast<std::size_t>(box.right - box.left + 1) * 4);
        }
        cairo_surface_mark_dirty(surface);
    }

    cairo_surface_t* surface;
    cairo_t* context;
};

}  // namespace

// Cairo rasterises the edge pixels of a shape a little differently under a
// clip (another scan converter), so a painter for an area draws unclipped on
// a copy of the canvas and only the area is copied back: what lands in the
// area is then exactly what a full repaint puts there, and anything drawn
// outside it is lost as a clip would lose it.
struct HeadlessCanvas::Raster {
    Raster(int width, int height, bool crisp)
        : canvas(width, height, crisp),
          scratch(width, height, crisp),
          spare(width, height, crisp),
          backdrop(width, height, crisp) {
        cairo_set_source_rgb(canvas.context, 0.5, 0.5, 0.5);
        cairo_paint(canvas.context);
    }

    Image canvas;
    Image scratch;
    Image spare;
    Image backdrop;
};

namespace {

CairoPainter::Box wholeBox(const HeadlessCanvas& canvas) {
    return {0.0, 0.0, static_cast<double>(canvas.width()), static_cast<double>(canvas.height())};
}

}  // namespace

// Keeps its calls as one step of the canvas when it closes.
class HeadlessCanvas::StepPainter : public RecordingPainter {
  public:
    StepPainter(HeadlessCanvas& canvas, Use use, const PixelBox& area)
        : canvas_(canvas), use_(use), area_(area) {}
    ~StepPainter() override { canvas_.steps_.push_back(calls()); }
    StepPainter(const StepPainter&) = delete;
    StepPainter& operator=(const StepPainter&) = delete;

    void setClipRectangle(int x, int y, int w, int h) override {
        if (canvas_.watcher_ != nullptr && use_ != Use::whole) {
            canvas_.watcher_->clipped(use_, area_, boxOf(x, y, w, h));
        }
        RecordingPainter::setClipRectangle(x, y, w, h);
    }

  private:
    HeadlessCanvas& canvas_;
    Use use_;
    PixelBox area_;
};

namespace {

// Paints an area of `target` (the canvas or the backdrop) on the scratch
// image, and copies the area back when it closes. The area clips (see
// Raster); the painter must still say where, and that is all it may say.
class AreaPainter : public CairoPainter {
  public:
    AreaPainter(Image& scratch, Image& target, const PixelBox& area, Box limit,
                HeadlessCanvas::Watcher* watcher, HeadlessCanvas::Use use)
        : CairoPainter(scratch.context, limit),
          scratch_(scratch),
          target_(target),
          area_(area),
          watcher_(watcher),
          use_(use) {
        // A stroke piece draws over what is there; a repaint fills its area first.
        scratch_.copy(target_, area_);
    }
    ~AreaPainter() override { target_.copy(scratch_, area_); }
    AreaPainter(const AreaPainter&) = delete;
    AreaPainter& operator=(const AreaPainter&) = delete;

    void setClipRectangle(int x, int y, int w, int h) override {
        if (watcher_ != nullptr) watcher_->clipped(use_, area_, boxOf(x, y, w, h));
    }
    void clearClipRectangle() override {}

  private:
    Image& scratch_;
    Image& target_;
    PixelBox area_;
    HeadlessCanvas::Watcher* watcher_;
    HeadlessCanvas::Use use_;
};

// Starts its area from the backdrop. Clips anywhere in the area: each clip
// draws unclipped on a spare copy, and only the clip's pixels are kept, when
// the clip changes or the painter closes.
class OverBackdropPainter : public CairoPainter {
  public:
    OverBackdropPainter(Image& canvas, Image& scratch, Image& spare, const Image& backdrop,
                        const PixelBox& area, Box limit, HeadlessCanvas::Watcher* watcher)
        : CairoPainter(spare.context, limit),
          canvas_(canvas),
          scratch_(scratch),
          spare_(spare),
          area_(area),
          watcher_(watcher) {
        scratch_.copy(backdrop, area_);
        clipTo(area_);
    }
    ~OverBackdropPainter() override {
        keep();
        canvas_.copy(scratch_, area_);
    }
    OverBackdropPainter(const OverBackdropPainter&) = delete;
    OverBackdropPainter& operator=(const OverBackdropPainter&) = delete;

    void setClipRectangle(int x, int y, int w, int h) override {
        const PixelBox box = boxOf(x, y, w, h);
        if (watcher_ != nullptr) watcher_->clipped(HeadlessCanvas::Use::overBackdrop, area_, box);
        keep();
        clipTo(box.intersectedWith(area_));
    }
    void clearClipRectangle() override {
        keep();
        clipTo(area_);
    }

  private:
    void clipTo(const PixelBox& box) {
        clip_ = box;
        if (!clip_.empty()) spare_.copy(scratch_, clip_);
    }
    void keep() {
        if (!clip_.empty()) scratch_.copy(spare_, clip_);
    }

    Image& canvas_;
    Image& scratch_;
    Image& spare_;
    PixelBox area_;
    PixelBox clip_;
    HeadlessCanvas::Watcher* watcher_;
};

}  // namespace

HeadlessCanvas::HeadlessCanvas(int width, int height)
    : HeadlessCanvas(Options{.width = width, .height = height}) {}

HeadlessCanvas::HeadlessCanvas(const Options& options) : options_(options) {
    if (options_.mode == Mode::raster) {
        raster_ = std::make_unique<Raster>(options_.width, options_.height, options_.crisp);
    }
}

HeadlessCanvas::~HeadlessCanvas() = default;

std::unique_ptr<Painter> HeadlessCanvas::openPainter() {
    return open(Use::whole, {0, 0, options_.width - 1, options_.height - 1});
}

std::unique_ptr<Painter> HeadlessCanvas::openPainter(const PixelBox& area) {
    return open(Use::area, area);
}

std::unique_ptr<Painter> HeadlessCanvas::openBackdropPainter(const PixelBox& area) {
    return open(Use::backdrop, area);
}

std::unique_ptr<Painter> HeadlessCanvas::openPainterOverBackdrop(const PixelBox& area) {
    return open(Use::overBackdrop, area);
}

void HeadlessCanvas::copyCanvasToBackdrop() {
    if (watcher_ != nullptr) watcher_->copiedToBackdrop();
    ++backdropCopies_;
    if (raster_) {
        raster_->backdrop.copy(raster_->canvas, {0, 0, options_.width - 1, options_.height - 1});
    }
}

std::unique_ptr<Painter> HeadlessCanvas::open(Use use, const PixelBox& area) {
    if (watcher_ != nullptr) watcher_->opened(use, area);
    ++opened_[static_cast<std::size_t>(use)];
    switch (options_.mode) {
        case Mode::discard:
            // The backdrop is never shown: the target sees only the canvas.
            if (target_ == nullptr || use == Use::backdrop) return std::make_unique<NullPainter>();
            return std::make_unique<RelayPainter>(*target_);
        case Mode::record:
            openings_.push_back({use, area});
            return std::make_unique<StepPainter>(*this, use, area);
        case Mode::raster:
            break;
    }
    Raster& r = *raster_;
    switch (use) {
        case Use::whole:
            return std::make_unique<CairoPainter>(r.canvas.context, wholeBox(*this));
        case Use::area:
            return std::make_unique<AreaPainter>(r.scratch, r.canvas, area, wholeBox(*this),
                                                 watcher_, use);
        case Use::backdrop:
            return std::make_unique<AreaPainter>(r.scratch, r.backdrop, area, wholeBox(*this),
                                                 watcher_, use);
        case Use::overBackdrop:
            break;
    }
    return std::make_unique<OverBackdropPainter>(r.canvas, r.scratch, r.spare, r.backdrop, area,
                                                 wholeBox(*this), watcher_);
}

std::vector<std::string> HeadlessCanvas::canvasCalls() const {
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (i < openings_.size() && openings_[i].use == Use::backdrop) continue;
        calls.insert(calls.end(), steps_[i].begin(), steps_[i].end());
    }
    return calls;
}

void HeadlessCanvas::clearSteps() {
    steps_.clear();
    openings_.clear();
}

std::vector<std::uint32_t> HeadlessCanvas::pixels() const {
    return raster_ ? raster_->canvas.pixels() : std::vector<std::uint32_t>{};
}

std::vector<std::uint32_t> HeadlessCanvas::backdropPixels() const {
    return raster_ ? raster_->backdrop.pixels() : std::vector<std::uint32_t>{};
}

bool HeadlessCanvas::samePixels(const HeadlessCanvas& other) const {
    if (!raster_ || !other.raster_) return !raster_ && !other.raster_;
    return raster_->canvas.same(other.raster_->canvas);
}

}  // namespace orlek
