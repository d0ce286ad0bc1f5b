#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Painter.h"

namespace orlek {

enum class PictureFormat { png, pdf, svg };

// The picture formats, one row each, in the order the export dialog lists
// them: the extension a file name asks for it by, the dialog's pattern, and
// the replay tool's option with its help. A new format is a row here and its
// writer in renderPicture.
struct PictureFormatRow {
    PictureFormat format;
    std::string_view extension;
    std::string_view pattern;
    std::string_view option;
    std::string_view optionHelp;
};

inline constexpr PictureFormatRow pictureFormats[] = {
    {PictureFormat::png, ".png", "PNG pictures (*.png)", "--png",
     "write a picture of the final drawing as PNG"},
    {PictureFormat::pdf, ".pdf", "PDF documents (*.pdf)", "--pdf",
     "write a picture of the final drawing as PDF"},
    {PictureFormat::svg, ".svg", "SVG pictures (*.svg)", "--svg",
     "write the final canvas as SVG, as a full repaint shows it"},
};
inline constexpr std::size_t pictureFormatCount = std::size(pictureFormats);

// The format a file name asks for by its extension (.png, .pdf, .svg, in
// any case), or nothing.
std::optional<PictureFormat> pictureFormatFor(std::string_view path);

// Paints the drawing onto a painter, in canvas pixels.
using PaintDrawing = std::function<void(Painter&)>;

// Pictures cover the canvas and what is drawn beyond its edges, but no more
// than this many pixels beyond each edge.
inline constexpr int pictureMarginLimit = 4096;

// A PNG is kept within these, scaled down to fit when the drawing is larger:
// 64 megapixels are a 256 MB image in memory and a few seconds' encoding
// (a full 32767 by 32767 canvas took a minute and 8 GB), and 16384 a side
// is as wide as common viewers and graphics cards show. Vector pictures
// (PDF, SVG) cost the same at any size and are never scaled.
inline constexpr int maxRasterSide = 16384;
inline constexpr std::int64_t maxRasterPixels = std::int64_t{64} << 20;

// What a picture came to: its size in pixels (PNG) or units, and the scale
// from canvas pixels to them, below 1 when a PNG was scaled down to fit.
struct PictureSize {
    int width = 0;
    int height = 0;
    double scale = 1.0;
};

// The drawing as a picture file's bytes: a white page over the canvas and
// whatever `paint` draws beyond it. One unit (PDF point, SVG unit) or pixel
// is one canvas pixel, but for a PNG scaled down to the limits above. False
// with the reason when cairo cannot make it (a picture too large for
// memory, for one). `size`, when given, is set to what it came to.
bool renderPicture(PictureFormat format, int canvasWidth, int canvasHeight,
                   const PaintDrawing& paint, std::string& bytes, std::string& error,
                   PictureSize* size = nullptr);

// For a message: how a picture was scaled down ("scaled down to 8191 by 8191
// pixels (25%) to stay within 64 megapixels"), or empty when it was not.
std::string scaledNotice(const PictureSize& size);

// renderPicture in the format of the file's extension, written atomically;
// the target is checked (checkWriteTarget) before anything is drawn.
// `notice`, when given, is set to scaledNotice of the picture.
bool exportPicture(const std::string& path, int canvasWidth, int canvasHeight,
                   const PaintDrawing& paint, std::string& error, std::string* notice = nullptr);

}  // namespace orlek
