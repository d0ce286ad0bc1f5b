#include "app/FoxCanvasSurface.h"

#include <algorithm>

#include "app/FoxPainter.h"
#include "graphics/NullPainter.h"

namespace {

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Puts the area of the image on the canvas when it goes, after the image's
// device context has closed.
struct CopyOnClose {
    CopyOnClose(FX::FXCanvas* canvas, FX::FXImage* image, Area area)
        : canvas_(canvas), image_(image), area_(area) {}
    ~CopyOnClose() {
        FX::FXDCWindow window(canvas_);
        window.drawArea(image_, area_.x, area_.y, area_.width, area_.height, area_.x, area_.y);
    }
    CopyOnClose(const CopyOnClose&) = delete;
    CopyOnClose& operator=(const CopyOnClose&) = delete;

  private:
    FX::FXCanvas* canvas_;
    FX::FXImage* image_;
    Area area_;
};

// Holds the image's device context so that it is built before the painter
// that refers to it and closed after it.
struct ImageContext {
    ImageContext(FX::FXImage* image, FX::FXApp* app) : dc(image) {
        // Labels are drawn with the normal font even if the context starts without one.
        dc.setFont(app->getNormalFont());
    }
    FX::FXDCWindow dc;
};

// Bases go in reverse: the painter, then the context, then the copy.
class BufferPainter : private CopyOnClose, private ImageContext, public FoxPainter {
  public:
    // The area first takes the pixels of `backdrop` when there is one.
    BufferPainter(FX::FXCanvas* canvas, FX::FXImage* image, Area area, FX::FXImage* backdrop)
        : CopyOnClose(canvas, image, area), ImageContext(image, canvas->getApp()), FoxPainter(dc) {
        if (backdrop != nullptr) {
            dc.drawArea(backdrop, area.x, area.y, area.width, area.height, area.x, area.y);
        }
    }
};

// Draws on an image that is not shown.
class ImagePainter : private ImageContext, public FoxPainter {
  public:
    ImagePainter(FX::FXImage* image, FX::FXApp* app) : ImageContext(image, app), FoxPainter(dc) {}
};

}  // namespace

FoxCanvasSurface::FoxCanvasSurface(FX::FXCanvas* canvas) : canvas_(canvas) {}

FoxCanvasSurface::~FoxCanvasSurface() = default;

FX::FXImage* FoxCanvasSurface::buffer() {
    if (canvas_->id() == 0) return nullptr;
    const int w = std::max(canvas_->getWidth(), 1);
    const int h = std::max(canvas_->getHeight(), 1);
    if (!buffer_) {
        buffer_ = std::make_unique<FX::FXImage>(canvas_->getApp(), nullptr, 0, w, h);
        buffer_->create();
        whole_ = false;
    } else if (buffer_->getWidth() != w || buffer_->getHeight() != h) {
        buffer_->resize(w, h);
        whole_ = false;
    }
    return buffer_.get();
}

bool FoxCanvasSurface::keepsPixels() const {
    return whole_ && buffer_ && canvas_->id() != 0 && buffer_->getWidth() == canvas_->getWidth() &&
           buffer_->getHeight() == canvas_->getHeight();
}

std::unique_ptr<orlek::Painter> FoxCanvasSurface::openPainter() {
    FX::FXImage* image = buffer();
    if (image == nullptr) return std::make_unique<orlek::NullPainter>();
    // Only a full repaint opens this painter.
    whole_ = true;
    return std::make_unique<BufferPainter>(
        canvas_, image, Area{0, 0, image->getWidth(), image->getHeight()}, nullptr);
}

std::unique_ptr<orlek::Painter> FoxCanvasSurface::openPainter(const orlek::PixelBox& area) {
    return openArea(area, nullptr);
}

void FoxCanvasSurface::copyCanvasToBackdrop() {
    FX::FXImage* image = buffer();
    if (image == nullptr) return;
    if (!backdrop_) {
        backdrop_ = std::make_unique<FX::FXImage>(canvas_->getApp(), nullptr, 0, image->getWidth(),
                                                  image->getHeight());
        backdrop_->create();
    } else if (backdrop_->getWidth() != image->getWidth() ||
               backdrop_->getHeight() != image->getHeight()) {
        backdrop_->resize(image->getWidth(), image->getHeight());
    }
    FX::FXDCWindow dc(backdrop_.get());
    dc.drawArea(image, 0, 0, image->getWidth(), image->getHeight(), 0, 0);
}

std::unique_ptr<orlek::Painter> FoxCanvasSurface::openBackdropPainter(const orlek::PixelBox& area) {
    static_cast<void>(area);
    if (!backdrop_) return std::make_unique<orlek::NullPainter>();
    return std::make_unique<ImagePainter>(backdrop_.get(), canvas_->getApp());
}

std::unique_ptr<orlek::Painter> FoxCanvasSurface::openPainterOverBackdrop(
    const orlek::PixelBox& area) {
    return openArea(area, backdrop_.get());
}

std::unique_ptr<orlek::Painter> FoxCanvasSurface::openArea(const orlek::PixelBox& area,
                                                           FX::FXImage* backdrop) {
    FX::FXImage* image = buffer();
    if (image == nullptr || area.empty()) return std::make_unique<orlek::NullPainter>();
    const orlek::PixelBox shown =
        area.intersectedWith({0, 0, image->getWidth() - 1, image->getHeight() - 1});
    if (shown.empty()) return std::make_unique<orlek::NullPainter>();
    return std::make_unique<BufferPainter>(
        canvas_, image,
        Area{static_cast<int>(shown.left), static_cast<int>(shown.top),
             static_cast<int>(shown.right - shown.left + 1),
             static_cast<int>(shown.bottom - shown.top + 1)},
        backdrop);
}
