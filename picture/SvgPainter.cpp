/*
 * Each drawing call appends one SVG element to a growing body string, so later shapes lie over
 * earlier ones, and widens a running bounding box by what the shape may cover. Colour and line
 * width are state that is written into each element as it is drawn, so changing them affects later
 * shapes only. A clip is an open group in the body, and at most one is open at a time. The
 * document method wraps the body in a header, sized from the final bounding box, and a white
 * background, which is why the header is built last.
 */
#include "picture/SvgPainter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "support/TextEscaping.h"

namespace orlek {

namespace {

// A stroke of width w on integer pixel coordinates covers the pixel centres,
// which lie half a unit inside each pixel's square.
constexpr double pixelCentre = 0.5;
// Angles come in 1/64 degree; this much is a full turn.
constexpr int fullTurn = 360 * 64;
// Labels: the canvas's font is about this size; layout assumes 7 px a byte.
constexpr int fontSize = 12;
constexpr int labelCharWidth = 7;
constexpr int descent = 3;

// Gives the shortest text that reads back as the same double, with a point whatever the locale:
// 10.5 becomes "10.5" and 3.0 becomes "3". The buffer has room for any double in this form.
std::string number(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc{} ? end : buffer);
}

// Arc ends to a thousandth of a pixel, so that cos(90 degrees) prints as 0.
double rounded(double value) {
    // The cosine of 90 degrees comes out near 6e-17 in floating point, which would otherwise print
    // as a long exponent.
    return std::round(value * 1000.0) / 1000.0;
}

// Two hex digits a channel, so 255, 0, 16 gives "#ff0010". The buffer holds just those seven
// characters and the terminator, which relies on channels of at most 255.
std::string colour(LineColor c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buffer;
}

}  // namespace

SvgPainter::SvgPainter(int canvasWidth, int canvasHeight)
    : maxX_(canvasWidth), maxY_(canvasHeight) {}

// Shapes already in the body keep the colour they were written with.
void SvgPainter::setForeground(LineColor color) {
    foreground_ = color;
}

// The toolkit draws width 0 as a thin line of one pixel.
void SvgPainter::setLineWidth(int width) {
    lineWidth_ = std::max(width, 1);
}

// Starts with a space so that it can follow the last geometry attribute directly. The fill must be
// switched off, since SVG fills shapes with black by default and an outline would hide what lies
// beneath it.
std::string SvgPainter::strokeAttributes() const {
    return " fill=\"none\" stroke=\"" + colour(foreground_) + "\" stroke-width=\"" +
           std::to_string(lineWidth_) + "\"";
}

void SvgPainter::drawLine(Point from, Point to) {
    const double x1 = from.x + pixelCentre;
    const double y1 = from.y + pixelCentre;
    const double x2 = to.x + pixelCentre;
    const double y2 = to.y + pixelCentre;
    body_ += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
             "\" y2=\"" + number(y2) + "\"" + strokeAttributes() + "/>\n";
    // The box must include half the stroke on each side. A line of width 1 from (0, 0) to (10, 0)
    // runs from 0.5 to 10.5 and covers 0 to 11 across and 0 to 1 down, which is whole pixels.
    const double half = lineWidth_ / 2.0;
    cover(std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half,
          std::max(y1, y2) + half);
}

void SvgPainter::drawRectangle(int x, int y, int width, int height) {
    const double left = x + pixelCentre;
    const double top = y + pixelCentre;
    body_ += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" +
             std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"" +
             strokeAttributes() + "/>\n";
    // An outline reaches one pixel further than a fill of the same size: width 10 at x 0 with a
    // stroke of 1 covers 0 to 11, where fillRectangle covers 0 to 10.
    const double half = lineWidth_ / 2.0;
    cover(left - half, top - half, left + width + half, top + height + half);
}

// Fills say stroke="none" outright: ImageMagick's own renderer outlines
// shapes that do not.
void SvgPainter::fillRectangle(int x, int y, int width, int height) {
    body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
             colour(foreground_) + "\" stroke=\"none\"/>\n";
    // Fills sit on pixel edges, so neither the centre offset nor a stroke width enters here. The
    // casts come before the additions so that large coordinates cannot overflow an int.
    cover(x, y, static_cast<double>(x) + width, static_cast<double>(y) + height);
}

void SvgPainter::drawArc(int x, int y, int width, int height, int startAngle, int extent) {
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const double cx = x + rx + pixelCentre;
    const double cy = y + ry + pixelCentre;
    // A full turn needs an ellipse element, because an SVG arc whose two ends coincide draws
    // nothing.
    if (std::abs(extent) >= fullTurn) {
        body_ += "<ellipse cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" rx=\"" + number(rx) +
                 "\" ry=\"" + number(ry) + "\"" + strokeAttributes() + "/>\n";
    } else {
        // Angles run counter-clockwise from three o'clock, with y pointing up.
        const auto at = [&](int angle) {
            // Angles are divided by 64 to get degrees, so 5760 is 90 degrees. The sine is
            // subtracted below because y grows downwards in SVG.
            const double radians = angle / 64.0 * std::numbers::pi / 180.0;
            return number(rounded(cx + rx * std::cos(radians))) + " " +
                   number(rounded(cy - ry * std::sin(radians)));
        };
        // SVG needs two flags to choose among the arcs that join the same ends. The first asks for
        // the one longer than half a turn, the second for the clockwise one. In a 10 by 10 box at
        // (0, 0), start 0 and extent 5760 give "M 10.5 5.5 A 5 5 0 0 0 5.5 0.5", the upper right
        // quarter.
        const bool large = std::abs(extent) > fullTurn / 2;
        const bool clockwise = extent < 0;
        body_ += "<path d=\"M " + at(startAngle) + " A " + number(rx) + " " + number(ry) + " 0 " +
                 (large ? "1" : "0") + " " + (clockwise ? "1" : "0") + " " +
                 at(startAngle + extent) + "\"" + strokeAttributes() + "/>\n";
    }
    const double half = lineWidth_ / 2.0;
    // The box of the whole ellipse is used even for a short arc, so the view box may be larger
    // than the visible stroke needs.
    cover(cx - rx - half, cy - ry - half, cx + rx + half, cy + ry + half);
}

void SvgPainter::drawPoint(Point p) {
    // A filled unit square covers exactly the pixel, whatever the line width.
    body_ += "<rect x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) +
             "\" width=\"1\" height=\"1\" fill=\"" + colour(foreground_) + "\" stroke=\"none\"/>\n";
    cover(p.x, p.y, p.x + 1.0, p.y + 1.0);
}

void SvgPainter::drawText(Point baseline, std::string_view text) {
    if (text.empty()) return;
    body_ += "<text x=\"" + std::to_string(baseline.x) + "\" y=\"" + std::to_string(baseline.y) +
             "\" fill=\"" + colour(foreground_) + "\" font-family=\"sans-serif\" font-size=\"" +
             std::to_string(fontSize) + "\" xml:space=\"preserve\">" + xmlText(text) + "</text>\n";
    // The extent is an estimate, as no font is measured: "abc" takes 21 pixels across, 12 above
    // the baseline and 3 below it. Size is counted in bytes, so a character of several bytes
    // counts several times.
    cover(baseline.x, static_cast<double>(baseline.y) - fontSize,
          baseline.x + static_cast<double>(text.size()) * labelCharWidth,
          static_cast<double>(baseline.y) + descent);
}

void SvgPainter::setClipRectangle(int x, int y, int width, int height) {
    // The previous group is closed first, because nested clips would intersect instead of
    // replacing each other.
    clearClipRectangle();
    // The counter only goes up, so each clip gets its own id: clip1, clip2 and so on. A repeated
    // id would make the group's reference ambiguous.
    const std::string id = "clip" + std::to_string(++clips_);
    // Negative sizes are not valid in SVG, so they become 0, which hides everything in the group.
    // The clip rectangle is not passed to cover; shapes inside it still widen the view box by
    // their full size.
    body_ += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(x) + "\" y=\"" +
             std::to_string(y) + "\" width=\"" + std::to_string(std::max(width, 0)) +
             "\" height=\"" + std::to_string(std::max(height, 0)) + "\"/></clipPath>\n";
    body_ += "<g clip-path=\"url(#" + id + ")\">\n";
    clipOpen_ = true;
}

void SvgPainter::clearClipRectangle() {
    // Without an open group a closing tag would unbalance the document, so repeated calls do
    // nothing.
    if (!clipOpen_) return;
    body_ += "</g>\n";
    clipOpen_ = false;
}

void SvgPainter::cover(double x0, double y0, double x1, double y1) {
    // The minima start at 0 and the maxima at the canvas size, so the box never becomes smaller
    // than the canvas.
    minX_ = std::min(minX_, x0);
    minY_ = std::min(minY_, y0);
    maxX_ = std::max(maxX_, x1);
    maxY_ = std::max(maxY_, y1);
}

std::string SvgPainter::document() const {
    // Rounding outwards keeps partly covered pixels: a left edge of -1.5 and a right edge of 100.5
    // give left -2 and width 103.
    const double left = std::floor(minX_);
    const double top = std::floor(minY_);
    const std::string width = number(std::ceil(maxX_) - left);
    const std::string height = number(std::ceil(maxY_) - top);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"" + number(left) + " " + number(top) + " " + width + " " + height +
           "\">\n";
    // The background starts at the view box corner, not at (0, 0), and comes before the body so
    // that it lies beneath it.
    svg += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + width +
           "\" height=\"" + height + "\" fill=\"#ffffff\" stroke=\"none\"/>\n";
    svg += body_;
    // The open group is closed in the copy only; the painter itself is unchanged and can go on
    // drawing inside its clip.
    if (clipOpen_) svg += "</g>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace orlek
