/*
 * Pins the exact text writeDocument produces by comparing its whole return value with a literal,
 * so spacing, key order, commas and the final newline are all part of the contract. One test fills
 * a Document by hand with plain records, without building any geometry objects, and the other
 * passes a default one. A deliberate change to the layout means editing both literals.
 */
#include <gtest/gtest.h>

#include "document/DocumentFormat.h"

namespace orlek {
namespace {

TEST(DocumentWriter, ListsLinesInDrawingOrderAndConstraintsInRegistrationOrder) {
    Document document;
    document.canvasWidth = 640;
    document.canvasHeight = 480;
    document.penColor = LineColor(255, 0, 255);
    document.penWidth = 4;
    document.constraintsShown = false;
    // Higher than the largest id used below, which is 7. The writer must copy the stored counter
    // and not work it out from the ids.
    document.drawing.serialCounter = 9;
    document.drawing.lines.push_back({1, {0, 0}, {100, 0}, {0, 0, 0}, 1, "", false});
    // Not UTF-8 at the end: the writer never emits bytes a reader refuses.
    document.drawing.lines.push_back({2,
                                      {100, 0},
                                      {-5, 60},
                                      {255, 0, 255},
                                      4,
                                      "\"roof\"\n\xC5\xA1"
                                      "\x80",
                                      true});
    // The values are id, kind, first line, second line, connection type, applied, invalid and two
    // anchors. A second line of 0 means there is none, so this record is written with "lines":
    // [2].
    document.drawing.constraints.push_back({3, ConstraintKind::vertical, 2, 0, 0, 1, 0, {}, {}});
    document.drawing.constraints.push_back({4, ConstraintKind::connection, 1, 2, 3, 1, 0, {}, {}});
    // The only record here with applied 0 and invalid 1, which shows that the two flags are not
    // swapped on output. Its two anchors come out as "midpoints".
    document.drawing.constraints.push_back(
        {5, ConstraintKind::parallel, 1, 2, 0, 0, 1, {50, 0}, {47, 30}});
    document.drawing.constraints.push_back({6, ConstraintKind::equalLength, 1, 2, 0, 1, 0, {}, {}});
    document.drawing.constraints.push_back({7, ConstraintKind::horizontal, 1, 0, 0, 0, 0, {}, {}});

    // Connection type and midpoints appear only for the kinds that use them, although each record
    // has those fields. In the second label the quotes and the newline are escaped, the valid pair
    // C5 A1 passes through unchanged, and the stray byte 80 becomes EF BF BD, the UTF-8 form of
    // the replacement character U+FFFD.
    EXPECT_EQ(writeDocument(document),
              "{\n"
              "  \"format\": \"orlek-drawing\",\n"
              "  \"version\": 1,\n"
              "  \"canvas\": {\"width\": 640, \"height\": 480},\n"
              "  \"pen\": {\"color\": [255, 0, 255], \"width\": 4},\n"
              "  \"constraintsShown\": false,\n"
              "  \"serialCounter\": 9,\n"
              "  \"lines\": [\n"
              "    {\"id\": 1, \"p1\": [0, 0], \"p2\": [100, 0], \"color\": [0, 0, 0], "
              "\"width\": 1, \"label\": \"\", \"selected\": false},\n"
              "    {\"id\": 2, \"p1\": [100, 0], \"p2\": [-5, 60], \"color\": [255, 0, 255], "
              "\"width\": 4, \"label\": \"\\\"roof\\\"\\n\xC5\xA1\xEF\xBF\xBD\", "
              "\"selected\": true}\n"
              "  ],\n"
              "  \"constraints\": [\n"
              "    {\"id\": 3, \"kind\": \"vertical\", \"lines\": [2], \"applied\": true, "
              "\"invalid\": false},\n"
              "    {\"id\": 4, \"kind\": \"connection\", \"lines\": [1, 2], "
              "\"connectionType\": 3, \"applied\": true, \"invalid\": false},\n"
              "    {\"id\": 5, \"kind\": \"parallel\", \"lines\": [1, 2], "
              "\"midpoints\": [[50, 0], [47, 30]], \"applied\": false, \"invalid\": true},\n"
              "    {\"id\": 6, \"kind\": \"equalLength\", \"lines\": [1, 2], \"applied\": true, "
              "\"invalid\": false},\n"
              "    {\"id\": 7, \"kind\": \"horizontal\", \"lines\": [1], \"applied\": false, "
              "\"invalid\": false}\n"
              "  ]\n"
              "}\n");
}

// Also fixes the defaults of a new Document, such as the 800 by 600 canvas and the black pen of
// width 1. An empty list closes on its own line as [], while a filled one puts each entry on a
// separate line.
TEST(DocumentWriter, EmptyDrawingHasEmptyLists) {
    EXPECT_EQ(writeDocument(Document{}),
              "{\n"
              "  \"format\": \"orlek-drawing\",\n"
              "  \"version\": 1,\n"
              "  \"canvas\": {\"width\": 800, \"height\": 600},\n"
              "  \"pen\": {\"color\": [0, 0, 0], \"width\": 1},\n"
              "  \"constraintsShown\": true,\n"
              "  \"serialCounter\": 0,\n"
              "  \"lines\": [],\n"
              "  \"constraints\": []\n"
              "}\n");
}

}  // namespace
}  // namespace orlek
