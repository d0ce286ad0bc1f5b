#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/SpatialIndex.h"
#include "interaction/CanvasSurface.h"

namespace orlek {

// The one canvas with a size but no screen, for the replay tool, tests,
// benchmarks and fuzzers. Its mode says what becomes of the paint calls:
//   discard  thrown away (or handed to a target painter), so that a long run
//            pays for the drawing logic and not for pictures nobody sees;
//   record   kept as readable lines (graphics/RecordingPainter), one step
//            per painter, with what each painter was opened for;
//   raster   drawn through cairo into pixels in memory, as a picture is, on
//            a canvas that starts grey; with a backdrop when asked.
class HeadlessCanvas : public CanvasSurface {
  public:
    static constexpr int defaultWidth = 800;
    static constexpr int defaultHeight = 600;

    enum class Mode : std::uint8_t { discard, record, raster };
    // What a painter was opened for: the whole canvas, an area of it, an
    // area of the backdrop, or an area that first takes the backdrop's pixels.
    enum class Use : std::uint8_t { whole, area, backdrop, overBackdrop };
    struct Options {
        int width = defaultWidth;
        int height = defaultHeight;
        Mode mode = Mode::discard;
        // See CanvasSurface::keepsPixels and hasBackdrop.
        bool keepsPixels = true;
        bool backdrop = false;
        // Raster: shapes without antialiasing, as the X server draws them,
        // each setting the pixels it covers whatever lay there. Text is
        // still blended with what lies below it.
        bool crisp = false;
    };
    struct Opening {
        Use use;
        PixelBox area;  // the whole canvas for Use::whole
    };

    // Told, in every mode, of each painter opened (before it draws) and of
    // each copy into the backdrop; in record and raster modes also of each
    // clip set on a painter for an area (not the whole canvas): for tests
    // that check the controller keeps to a canvas's rules.
    class Watcher {
      public:
        virtual void opened(Use use, const PixelBox& area) = 0;
        virtual void clipped(Use use, const PixelBox& area, const PixelBox& clip) = 0;
        virtual void copiedToBackdrop() = 0;

      protected:
        ~Watcher() = default;
    };

    // Discards, keeps pixels, no backdrop.
    HeadlessCanvas(int width = defaultWidth, int height = defaultHeight);
    explicit HeadlessCanvas(const Options& options);
    ~HeadlessCanvas() override;
    HeadlessCanvas(const HeadlessCanvas&) = delete;
    HeadlessCanvas& operator=(const HeadlessCanvas&) = delete;

    std::unique_ptr<Painter> openPainter() override;
    std::unique_ptr<Painter> openPainter(const PixelBox& area) override;
    bool keepsPixels() const override { return options_.keepsPixels; }
    bool hasBackdrop() const override { return options_.backdrop; }
    void copyCanvasToBackdrop() override;
    std::unique_ptr<Painter> openBackdropPainter(const PixelBox& area) override;
    std::unique_ptr<Painter> openPainterOverBackdrop(const PixelBox& area) override;
    int width() const override { return options_.width; }
    int height() const override { return options_.height; }

    // Discard mode: where the painters opened from now on draw; nullptr
    // discards again. The target must outlive those painters.
    void setTarget(Painter* target) { target_ = target; }
    // Not owned; nullptr: nobody. It must outlive the painters opened.
    void setWatcher(Watcher* watcher) { watcher_ = watcher; }

    // How many painters were opened for the use, and copies made into the
    // backdrop, since construction.
    int opened(Use use) const { return opened_[static_cast<std::size_t>(use)]; }
    int backdropCopies() const { return backdropCopies_; }

    // Record mode: the calls of every painter, in the order they closed,
    // and what each was opened for, in the order they opened (the same
    // order, as painters never overlap).
    const std::vector<std::vector<std::string>>& steps() const { return steps_; }
    const std::vector<std::string>& lastStep() const { return steps_.back(); }
    const std::vector<Opening>& openings() const { return openings_; }
    // The calls of every step opened for a use other than the backdrop, one
    // after the other: what the canvas itself was given to draw.
    std::vector<std::string> canvasCalls() const;
    void clearSteps();

    // Raster mode: the canvas's and the backdrop's pixels, row by row, as
    // 0xRRGGBB.
    std::vector<std::uint32_t> pixels() const;
    std::vector<std::uint32_t> backdropPixels() const;
    // Whether both canvases show the same pixels (quicker than comparing
    // pixels()).
    bool samePixels(const HeadlessCanvas& other) const;

  private:
    struct Raster;
    class StepPainter;

    std::unique_ptr<Painter> open(Use use, const PixelBox& area);

    Options options_;
    Painter* target_ = nullptr;
    Watcher* watcher_ = nullptr;
    int opened_[4] = {};
    int backdropCopies_ = 0;
    std::vector<std::vector<std::string>> steps_;
    std::vector<Opening> openings_;
    std::unique_ptr<Raster> raster_;
};

}  // namespace orlek
