/*
 * Carries out drawing calls given in whole canvas pixels on a cairo context. Outlines are shifted
 * by half a pixel to run through pixel centres, while fills keep to pixel edges. Each shape is
 * first cut to `limit_` or, where cutting would change its form, dropped when it lies wholly
 * outside. Colour, line width and clip are kept in the context, so they hold for the calls that
 * follow until set again. Drawing calls leave no path behind, as the next stroke would draw it
 * too.
 */
#include "picture/CairoPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "graphics/SegmentClip.h"
#include "support/TextEscaping.h"

namespace orlek {

namespace {

// A stroke of odd width on integer pixel coordinates covers whole pixels
// when it runs through the pixel centres.
constexpr double pixelCentre = 0.5;
constexpr double fontSize = 12.0;
// Angles come in 1/64 degree, so a full turn is 23040.
constexpr int fullTurn = 360 * 64;

double radians(int sixtyFourthsOfDegree) {
    return sixtyFourthsOfDegree / 64.0 * std::numbers::pi / 180.0;
}

}  // namespace

// These settings replace the caller's on the context and are not put back afterwards.
CairoPainter::CairoPainter(cairo_t* context, Box limit) : context_(context), limit_(limit) {
    cairo_set_line_cap(context_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
    cairo_select_font_face(context_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context_, fontSize);
    cairo_set_line_width(context_, 1.0);
}

void CairoPainter::setForeground(LineColor color) {
    cairo_set_source_rgb(context_, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

// The toolkit draws width 0 as a thin line of one pixel.
void CairoPainter::setLineWidth(int width) {
    lineWidth_ = std::max(width, 1);
    cairo_set_line_width(context_, lineWidth_);
}

void CairoPainter::drawLine(Point from, Point to) {
    double x1 = from.x + pixelCentre;
    double y1 = from.y + pixelCentre;
    double x2 = to.x + pixelCentre;
    double y2 = to.y + pixelCentre;
    // The ends go in as doubles, so the half pixel is added without integer overflow. When no part
    // of the line is within the limit, nothing is drawn.
    if (!clipSegment(x1, y1, x2, y2, {limit_.left, limit_.top, limit_.right, limit_.bottom}))
        return;
    cairo_move_to(context_, x1, y1);
    cairo_line_to(context_, x2, y2);
    cairo_stroke(context_);
}

void CairoPainter::drawRectangle(int x, int y, int width, int height) {
    // At line width 1 the outline covers one pixel more than `width`: with x 10 and width 6 it
    // runs from 10.5 to 16.5 and colours columns 10 to 16.
    const double left = x + pixelCentre;
    const double top = y + pixelCentre;
    // Only grab squares and similar small outlines come here.
    if (!nearLimit(left + width / 2.0, top + height / 2.0, std::max(width, height))) return;
    cairo_rectangle(context_, left, top, width, height);
    cairo_stroke(context_);
}

void CairoPainter::fillRectangle(int x, int y, int width, int height) {
    // Widened to double before adding, since x + width may not fit an int.
    fill(x, y, static_cast<double>(x) + width, static_cast<double>(y) + height);
}

void CairoPainter::drawArc(int x, int y, int width, int height, int startAngle, int extent) {
    // Scaling by zero would give cairo a matrix it cannot invert, and that error would stop all
    // later drawing on the context.
    if (width <= 0 || height <= 0) return;
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const double cx = x + rx + pixelCentre;
    const double cy = y + ry + pixelCentre;
    if (!nearLimit(cx, cy, std::max(rx, ry))) return;
    cairo_save(context_);
    cairo_translate(context_, cx, cy);
    // The arc is drawn as part of a unit circle stretched to the box, which gives an ellipse when
    // the sides differ.
    cairo_scale(context_, rx, ry);
    cairo_new_path(context_);
    if (std::abs(extent) >= fullTurn) {
        cairo_arc(context_, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    } else if (extent >= 0) {
        // Counter-clockwise with y pointing down is cairo's negative direction.
        cairo_arc_negative(context_, 0.0, 0.0, 1.0, -radians(startAngle),
                           -radians(startAngle + extent));
    } else {
        // A negative extent runs clockwise. The angles are negated here too, because y points
        // down.
        cairo_arc(context_, 0.0, 0.0, 1.0, -radians(startAngle), -radians(startAngle + extent));
    }
    // Restored before the stroke: the path keeps its shape, but the pen must not be stretched
    // along with it.
    cairo_restore(context_);
    cairo_stroke(context_);
}

void CairoPainter::drawPoint(Point p) {
    // One whole pixel, whatever the line width.
    fill(p.x, p.y, p.x + 1.0, p.y + 1.0);
}

void CairoPainter::drawText(Point baseline, std::string_view text) {
    if (text.empty() || !nearLimit(baseline.x, baseline.y, 0.0)) return;
    // Cairo refuses text that is not UTF-8 and stops drawing altogether.
    const std::string characters = utf8Repaired(text);
    cairo_move_to(context_, baseline.x, baseline.y);
    cairo_show_text(context_, characters.c_str());
    // Showing text leaves a current point at its end, which is dropped here.
    cairo_new_path(context_);
}

void CairoPainter::setClipRectangle(int x, int y, int width, int height) {
    cairo_reset_clip(context_);
    // Whole pixels: what lands inside is exactly what lands there unclipped.
    const double left = std::max<double>(x, limit_.left);
    // A clip wider than the limit is cut to it, and a negative width or height counts as 0.
    const double top = std::max<double>(y, limit_.top);
    const double right = std::min(static_cast<double>(x) + std::max(width, 0), limit_.right);
    const double bottom = std::min(static_cast<double>(y) + std::max(height, 0), limit_.bottom);
    cairo_new_path(context_);
    // An empty rectangle is still set as the clip, so that nothing is drawn rather than
    // everything.
    cairo_rectangle(context_, left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0));
    cairo_clip(context_);
}

void CairoPainter::clearClipRectangle() {
    cairo_reset_clip(context_);
}

void CairoPainter::fill(double left, double top, double right, double bottom) {
    left = std::max(left, limit_.left);
    top = std::max(top, limit_.top);
    right = std::min(right, limit_.right);
    bottom = std::min(bottom, limit_.bottom);
    // Also ends here when the width or height was zero or negative.
    if (left >= right || top >= bottom) return;
    cairo_rectangle(context_, left, top, right - left, bottom - top);
    cairo_fill(context_);
}

bool CairoPainter::nearLimit(double x, double y, double half) const {
    // A box that only touches the edge still counts as near, which leaves the exact cut to cairo.
    return x + half >= limit_.left && x - half <= limit_.right && y + half >= limit_.top &&
           y - half <= limit_.bottom;
}

}  // namespace orlek
