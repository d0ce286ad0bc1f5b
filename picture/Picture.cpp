/*
 * Renders a drawing as PNG, PDF or SVG bytes and writes them to a file. The drawing comes as a
 * `paint` callback that draws on whatever painter it is given. SVG has a painter of its own, while
 * PNG and PDF are first recorded to measure the ink and then put on the final surface. The
 * callback may therefore run twice, and must draw the same each time. exportPicture picks the
 * format from the name, renders everything into memory and only then writes the file.
 */
#include "picture/Picture.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "picture/CairoPainter.h"
#include "picture/SvgPainter.h"
#include "support/AtomicFile.h"

namespace orlek {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Only the text is put in lower case, so the suffix must be given that way: "PLAN.PNG" ends with
// ".png". The cast is needed because tolower is undefined for negative values.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// Cairo hands over its output in pieces; `closure` is the string that collects them.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// True means stop, with the message already in `error`.
bool failed(cairo_status_t status, std::string& error) {
    if (status == CAIRO_STATUS_SUCCESS) return false;
    error = std::string("cannot draw the picture: ") + cairo_status_to_string(status);
    return true;
}

// The picture's box in canvas pixels: the canvas, widened to the ink of
// the drawing within the margin limit, on whole pixels.
CairoPainter::Box pictureBox(cairo_surface_t* recording, int canvasWidth, int canvasHeight) {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
    CairoPainter::Box box{0.0, 0.0, static_cast<double>(canvasWidth),
                          static_cast<double>(canvasHeight)};
    // A drawing without ink has empty extents, and the picture is then just the canvas.
    if (width > 0 && height > 0) {
        // Rounded outwards, so that no partly covered pixel is cut off. On a canvas 800 wide, ink
        // from -20.4 to 810.2 gives a box from -21 to 811, 832 pixels wide, if the margin limit
        // allows it.
        box.left = std::min(box.left, std::floor(x));
        box.top = std::min(box.top, std::floor(y));
        box.right = std::max(box.right, std::ceil(x + width));
        box.bottom = std::max(box.bottom, std::ceil(y + height));
    }
    box.left = std::max(box.left, -static_cast<double>(pictureMarginLimit));
    box.top = std::max(box.top, -static_cast<double>(pictureMarginLimit));
    box.right = std::min(box.right, static_cast<double>(canvasWidth) + pictureMarginLimit);
    box.bottom = std::min(box.bottom, static_cast<double>(canvasHeight) + pictureMarginLimit);
    return box;
}

// The scale that brings a raster picture within the limits, 1 when it is.
double rasterScale(double width, double height) {
    // The longer side decides first; the 1.0 keeps small pictures from being enlarged.
    double scale = std::min({1.0, maxRasterSide / width, maxRasterSide / height});
    const double pixels = width * height * scale * scale;
    if (pixels > static_cast<double>(maxRasterPixels)) {
        // The scale works on both sides, so the pixel count goes with its square. Four times too
        // many pixels halve the scale.
        scale *= std::sqrt(static_cast<double>(maxRasterPixels) / pixels);
    }
    return scale;
}

bool renderWithCairo(PictureFormat format, int canvasWidth, int canvasHeight,
                     const PaintDrawing& paint, std::string& bytes, std::string& error,
                     PictureSize& size) {
    // First into a recording surface, to learn how far the drawing reaches;
    // clipped a pixel beyond the limit so that strokes there still show.
    const CairoPainter::Box limit{-pictureMarginLimit - 1.0, -pictureMarginLimit - 1.0,
                                  canvasWidth + pictureMarginLimit + 1.0,
                                  canvasHeight + pictureMarginLimit + 1.0};
    // Without extents the recording is unbounded, so ink outside the canvas is measured too.
    const Surface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    {
        const Context context(cairo_create(recording.get()));
        CairoPainter painter(context.get(), limit);
        paint(painter);
        // An error stays with the context and later calls do nothing, so one check after painting
        // covers them all.
        if (failed(cairo_status(context.get()), error)) return false;
    }
    const CairoPainter::Box box = pictureBox(recording.get(), canvasWidth, canvasHeight);
    const double width = box.right - box.left;
    const double height = box.bottom - box.top;

    Surface target;
    size = {static_cast<int>(width), static_cast<int>(height), 1.0};
    if (format == PictureFormat::png) {
        // Only PNG is ever scaled. For PDF the scale stays 1, and one canvas pixel becomes one
        // point.
        size.scale = rasterScale(width, height);
        if (size.scale < 1.0) {
            // A long, thin picture could round down to 0 pixels on its short side, hence the floor
            // of 1.
            size.width = std::max(1, static_cast<int>(std::floor(width * size.scale)));
            size.height = std::max(1, static_cast<int>(std::floor(height * size.scale)));
        }
        target.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
    } else {
        // The surface keeps the address of `bytes` and writes to it until it is finished.
        target.reset(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height));
    }
    if (failed(cairo_surface_status(target.get()), error)) return false;
    {
        const Context context(cairo_create(target.get()));
        // A new RGB24 image is black, so the white ground has to be painted first.
        cairo_set_source_rgb(context.get(), 1.0, 1.0, 1.0);
        cairo_paint(context.get());
        if (size.scale < 1.0) {
            // Painted again, straight onto the smaller image: cairo would draw a
            // recording used as a scaled source whole at its own size first
            // (4 GB and a minute and a half for the largest canvas).
            cairo_scale(context.get(), size.scale, size.scale);
            // Called after the scale but applied to points before it: canvas x -21 in a box
            // starting at -21 lands on 0, and at scale 0.5 canvas x 79 lands on 50.
            cairo_translate(context.get(), -box.left, -box.top);
            CairoPainter painter(context.get(), limit);
            paint(painter);
        } else {
            // The offset moves the box's top left corner to the origin. On a PDF the recorded
            // strokes are replayed as strokes.
            cairo_set_source_surface(context.get(), recording.get(), -box.left, -box.top);
            cairo_paint(context.get());
        }
        if (failed(cairo_status(context.get()), error)) return false;
    }
    if (format == PictureFormat::png) {
        // Must come before the finish below, after which the surface can no longer be read.
        if (failed(cairo_surface_write_to_png_stream(target.get(), appendBytes, &bytes), error)) {
            return false;
        }
    }
    // A PDF writes its remaining parts only now, so `bytes` is complete, and its last errors
    // known, after this call.
    cairo_surface_finish(target.get());
    return !failed(cairo_surface_status(target.get()), error);
}

}  // namespace

std::optional<PictureFormat> pictureFormatFor(std::string_view path) {
    // The first row whose extension matches decides.
    for (const PictureFormatRow& row : pictureFormats) {
        if (endsWith(path, row.extension)) return row.format;
    }
    return std::nullopt;
}

bool renderPicture(PictureFormat format, int canvasWidth, int canvasHeight,
                   const PaintDrawing& paint, std::string& bytes, std::string& error,
                   PictureSize* size) {
    // The cairo output is appended, so bytes from an earlier call have to go first.
    bytes.clear();
    // Holds for SVG as it stands; renderWithCairo replaces it with the size it really made.
    PictureSize made{canvasWidth, canvasHeight, 1.0};
    if (format == PictureFormat::svg) {
        SvgPainter painter(canvasWidth, canvasHeight);
        paint(painter);
        bytes = painter.document();
    } else if (!renderWithCairo(format, canvasWidth, canvasHeight, paint, bytes, error, made)) {
        return false;
    }
    // Reached only on success, so a failed call leaves the caller's size as it was.
    if (size != nullptr) *size = made;
    return true;
}

std::string scaledNotice(const PictureSize& size) {
    if (size.scale >= 1.0) return {};
    // The percentage is at least 1: a scale of 0.004 rounds to 0 and is shown as 1%.
    return "scaled down to " + std::to_string(size.width) + " by " + std::to_string(size.height) +
           " pixels (" + std::to_string(std::max(1L, std::lround(size.scale * 100))) +
           "%) to stay within " + std::to_string(maxRasterSide) + " pixels a side and " +
           std::to_string(maxRasterPixels >> 20) + " megapixels";
}

bool exportPicture(const std::string& path, int canvasWidth, int canvasHeight,
                   const PaintDrawing& paint, std::string& error, std::string* notice) {
    const std::optional<PictureFormat> format = pictureFormatFor(path);
    if (!format) {
        error = "unknown picture type: the name must end in .png, .pdf or .svg";
        return false;
    }
    // Refused before the drawing is painted, which may take a while.
    if (!checkWriteTarget(path, error)) return false;
    std::string bytes;
    PictureSize size;
    if (!renderPicture(*format, canvasWidth, canvasHeight, paint, bytes, error, &size)) {
        return false;
    }
    // An unscaled picture gives an empty notice, which clears old text in the caller's string. It
    // is set before the write, so it may be filled even when the write fails.
    if (notice != nullptr) *notice = scaledNotice(size);
    // Comes last, so a drawing that fails to render never reaches the target file.
    return writeFileAtomically(path, bytes, error);
}

}  // namespace orlek
