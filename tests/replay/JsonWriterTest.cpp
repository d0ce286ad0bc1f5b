/*
 * Builds drawings in memory and compares the whole JSON text, so spacing, key order and line
 * breaks are part of what is checked. Lines and constraints take their ids from one running count,
 * which is why two lines and five constraints come out as 1 to 7.
 */
#include <gtest/gtest.h>

#include <memory>

#include "geometry/ConnectionConstraint.h"
#include "geometry/EqualLengthConstraint.h"
#include "geometry/HorizontalConstraint.h"
#include "geometry/ParallelConstraint.h"
#include "geometry/VerticalConstraint.h"
#include "replay/JsonWriter.h"

namespace orlek {
namespace {

TEST(JsonWriter, ListsLinesInDrawingOrderAndConstraintsInRegistrationOrder) {
    Drawing drawing;
    Line* older = drawing.addLine(drawing.makeLine({0, 0}, {100, 0}));
    Line* newer = drawing.addLine(drawing.makeLine({100, 0}, {-5, 60}));
    newer->setColor(LineColor(255, 0, 255));
    newer->setWidth(4);
    newer->setSelected(true);
    // The quotes and the line break must be escaped, the valid two-byte letter kept as it is, and
    // the lone continuation byte 0x80 replaced by U+FFFD.
    newer->setLabel(
        "\"roof\"\n\xC5\xA1"
        "\x80");
    // The kinds are added in mixed order, so grouping or sorting them by kind would change the ids
    // 3 to 7 in the expected list.
    drawing.addConstraint(std::make_unique<VerticalConstraint>(newer));
    // The connection is the one kind here that writes a connectionType; the others end after their
    // lines.
    drawing.addConstraint(std::make_unique<ConnectionConstraint>(older, newer, 3));
    drawing.addConstraint(std::make_unique<ParallelConstraint>(older, newer));
    drawing.addConstraint(std::make_unique<EqualLengthConstraint>(older, newer));
    drawing.addConstraint(std::make_unique<HorizontalConstraint>(older));

    EXPECT_EQ(drawingJson(drawing, DrawingView{640, 480, false}),
              "{\n"
              "  \"canvas\": {\"width\": 640, \"height\": 480},\n"
              "  \"constraintsShown\": false,\n"
              "  \"lines\": [\n"
              "    {\"id\": 1, \"p1\": [0, 0], \"p2\": [100, 0], \"color\": [0, 0, 0], "
              "\"width\": 1, \"label\": \"\", \"selected\": false},\n"
              "    {\"id\": 2, \"p1\": [100, 0], \"p2\": [-5, 60], \"color\": [255, 0, 255], "
              "\"width\": 4, \"label\": \"\\\"roof\\\"\\n\xC5\xA1\xEF\xBF\xBD\", "
              "\"selected\": true}\n"
              "  ],\n"
              "  \"constraints\": [\n"
              "    {\"id\": 3, \"kind\": \"vertical\", \"lines\": [2]},\n"
              "    {\"id\": 4, \"kind\": \"connection\", \"lines\": [1, 2], "
              "\"connectionType\": 3},\n"
              "    {\"id\": 5, \"kind\": \"parallel\", \"lines\": [1, 2]},\n"
              "    {\"id\": 6, \"kind\": \"equalLength\", \"lines\": [1, 2]},\n"
              "    {\"id\": 7, \"kind\": \"horizontal\", \"lines\": [1]}\n"
              "  ]\n"
              "}\n");
}

TEST(JsonWriter, EmptyDrawingHasEmptyLists) {
    const Drawing drawing;
    // An empty list is written as [] on one line, without the line break that a filled list has
    // after its bracket.
    EXPECT_EQ(drawingJson(drawing, DrawingView{800, 600, true}),
              "{\n"
              "  \"canvas\": {\"width\": 800, \"height\": 600},\n"
              "  \"constraintsShown\": true,\n"
              "  \"lines\": [],\n"
              "  \"constraints\": []\n"
              "}\n");
}

}  // namespace
}  // namespace orlek
