/*
 * Draws through an SvgPainter and checks the SVG text that document() returns. Colour and line
 * width are painter state: a setter holds for the calls after it until it is called again, so the
 * order of calls in the first test decides the strokes and fills it expects. That test compares a
 * whole document, while the other two search for one fragment, the viewBox or the label.
 */
#include <gtest/gtest.h>

#include <string>

#include "picture/SvgPainter.h"

namespace orlek {
namespace {

const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(SvgPainter, DrawsEveryVerbOnPixelCentresOverAWhiteBackground) {
    SvgPainter painter(100, 50);
    painter.setForeground(colors::white);
    // The expected text has two equal white rectangles: document() puts its own background first,
    // and this one follows.
    painter.fillRectangle(0, 0, 100, 50);
    painter.setForeground(LineColor(0, 0, 255));
    painter.setLineWidth(3);
    painter.drawLine({10, 20}, {30, 20});
    painter.drawText({40, 25}, "a<b");
    painter.setForeground(colors::grey);
    painter.setLineWidth(1);
    painter.drawRectangle(7, 17, 6, 6);
    painter.setForeground(colors::red);
    painter.setLineWidth(2);
    // Angles count 64ths of a degree, so 23040 is 360 * 64, a full turn, and comes out as an
    // ellipse instead of a path.
    painter.drawArc(22, 12, 16, 16, 0, 23040);
    painter.setLineWidth(0);  // the toolkit's thin line
    // A quarter turn round (10.5, 10.5) with radius 10: the path runs from (20.5, 10.5) at the
    // right to (10.5, 0.5) at the top.
    painter.drawArc(0, 0, 20, 20, 0, 90 * 64);
    painter.drawPoint({3, 4});
    EXPECT_EQ(
        painter.document(),
        header +
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" "
            "viewBox=\"0 0 100 50\">\n"
            "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#ffffff\" stroke=\"none\"/>\n"
            "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#ffffff\" stroke=\"none\"/>\n"
            "<line x1=\"10.5\" y1=\"20.5\" x2=\"30.5\" y2=\"20.5\" fill=\"none\" "
            "stroke=\"#0000ff\" stroke-width=\"3\"/>\n"
            "<text x=\"40\" y=\"25\" fill=\"#0000ff\" font-family=\"sans-serif\" "
            "font-size=\"12\" xml:space=\"preserve\">a&lt;b</text>\n"
            "<rect x=\"7.5\" y=\"17.5\" width=\"6\" height=\"6\" fill=\"none\" "
            "stroke=\"#7f7f7f\" stroke-width=\"1\"/>\n"
            "<ellipse cx=\"30.5\" cy=\"20.5\" rx=\"8\" ry=\"8\" fill=\"none\" "
            "stroke=\"#ff0000\" stroke-width=\"2\"/>\n"
            "<path d=\"M 20.5 10.5 A 10 10 0 0 0 10.5 0.5\" fill=\"none\" "
            "stroke=\"#ff0000\" stroke-width=\"1\"/>\n"
            "<rect x=\"3\" y=\"4\" width=\"1\" height=\"1\" fill=\"#ff0000\" stroke=\"none\"/>\n"
            "</svg>\n");
}

struct ViewBoxCase {
    const char* what;
    Point from, to;
    int width;
    const char* viewBox;
};

// Lines dragged off the canvas stay in the picture.
TEST(SvgPainter, ViewBoxCoversTheCanvasAndAnythingBeyondIt) {
    // Pixel centre and half the stroke both count: for width 3 the end (150, 80) reaches 150 + 0.5
    // + 1.5 = 152 and 80 + 0.5 + 1.5 = 82.
    const ViewBoxCase cases[] = {
        {"inside", {10, 10}, {90, 40}, 1, "0 0 100 50"},
        {"left and above", {-20, -7}, {10, 10}, 1, "-20 -7 120 57"},
        {"right and below", {50, 25}, {150, 80}, 3, "0 0 152 82"},
        {"far off", {-32768, 0}, {-32768, 5}, 1, "-32768 0 32868 50"},
    };
    for (const ViewBoxCase& c : cases) {
        SvgPainter painter(100, 50);
        painter.setLineWidth(c.width);
        painter.drawLine(c.from, c.to);
        const std::string svg = painter.document();
        EXPECT_NE(svg.find(std::string("viewBox=\"") + c.viewBox + "\""), std::string::npos)
            << c.what << "\n"
            << svg;
    }
}

TEST(SvgPainter, LabelTextStaysValidXml) {
    SvgPainter painter(100, 50);
    // XML 1.0 forbids the character 0x01 and UTF-8 has no byte 0xFF, so each is replaced by
    // U+FFFD, the bytes EF BF BD.
    painter.drawText({0, 20}, "\x01 & \xFF");
    EXPECT_NE(painter.document().find(">\xEF\xBF\xBD &amp; \xEF\xBF\xBD</text>"),
              std::string::npos);
}

}  // namespace
}  // namespace orlek
