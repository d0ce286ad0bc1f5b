#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Painter.h"

namespace orlek {

enum class PictureFormat { png, pdf, svg };

// The format a file name asks for by its extension (.png, .pdf, .svg, in
// any case), or nothing.
std::optional<PictureFormat> pictureFormatFor(std::string_view path);

// Paints the drawing onto a painter, in canvas pixels.
using PaintDrawing = std::function<void(Painter&)>;

// Pictures cover the canvas and what is drawn beyond its edges, but no more
// than this many pixels beyond each edge.
inline constexpr int pictureMarginLimit = 4096;

// The drawing as a picture file's bytes: a white page over the canvas and
// whatever `paint` draws beyond it. One unit (PDF point, SVG unit) or pixel
// is one canvas pixel. False with the reason when cairo cannot make it
// (a picture too large for memory, for one).
bool renderPicture(PictureFormat format, int canvasWidth, int canvasHeight,
                   const PaintDrawing& paint, std::string& bytes, std::string& error);

// renderPicture in the format of the file's extension, written atomically.
bool exportPicture(const std::string& path, int canvasWidth, int canvasHeight,
                   const PaintDrawing& paint, std::string& error);

}  // namespace orlek
