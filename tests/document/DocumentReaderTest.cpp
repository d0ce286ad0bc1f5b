/*
 * Runs drawings through the document writer and reader, and pins down both what is read back and
 * the exact message for a text that is refused. The accepted side compares whole documents: after
 * a round trip, at the ends of the ranges, and from a handwritten text in another member order.
 * The refused side damages good text with replaced() and compares the complete error string, so a
 * change in wording, checking order or writer layout shows up here. The last test also sends the
 * bad texts through a SketchController, whose open drawing has to survive them.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/DocumentFormat.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

namespace orlek {
namespace {

// Two joined lines with every kind of member the format has.
Document sampleDocument() {
    Document document;
    document.canvasWidth = 640;
    document.canvasHeight = 480;
    document.penColor = LineColor(0, 0, 255);
    document.penWidth = 3;
    // May be larger than the largest id in use, which is 7, but not smaller: a case below sets it
    // to 5 and is refused.
    document.drawing.serialCounter = 12;
    document.drawing.lines.push_back({1, {100, 100}, {100, 250}, {0, 0, 0}, 1, "wall", false});
    document.drawing.lines.push_back(
        {2, {100, 250}, {250, 250}, {0, 0, 255}, 3, "fl\xC3\xBCr", true});
    // A vertical constraint relates one line, so the second line id is 0, and the connection type,
    // which joints alone have, is 0 too. The 1 and 0 after them are applied and invalid, as the
    // handwritten sample shows.
    document.drawing.constraints.push_back({3, ConstraintKind::vertical, 1, 0, 0, 1, 0, {}, {}});
    document.drawing.constraints.push_back(
        {4, ConstraintKind::connection, 1, 2, 3, 1, 0, {100, 250}, {}});
    document.drawing.constraints.push_back(
        {7, ConstraintKind::parallel, 2, 1, 0, 0, 1, {175, 250}, {100, 175}});
    return document;
}

TEST(DocumentReader, ReadsWhatTheWriterWrites) {
    const Document document = sampleDocument();
    const DocumentReadResult read = readDocument(writeDocument(document));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.document, document);
}

TEST(DocumentReader, AcceptsTheExtremesOfEveryRange) {
    Document document;
    document.canvasWidth = 32767;
    document.canvasHeight = 1;
    // The counter may equal the largest id in use, so both stand at the limit, 1073741824 in the
    // messages below.
    document.drawing.serialCounter = maxDocumentSerialId;
    // The lowest coordinate is written as -2147483647 - 1 because 2147483648 does not fit in a
    // 32-bit int, so negating that literal would not give an int. The width of 5 and the label of
    // 299 bytes are the largest accepted; cases below refuse a width of 6 and a label of 300.
    document.drawing.lines.push_back({maxDocumentSerialId,
                                      {-2147483647 - 1, 2147483647},
                                      {0, 0},
                                      {127, 127, 127},
                                      5,
                                      std::string(299, 'x'),
                                      false});
    const DocumentReadResult read = readDocument(writeDocument(document));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.document, document);
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no '" << from << "' in the sample";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The sample written by hand in another order: root members reversed (so
// constraints come before the lines they name), a line's and a
// constraint's members shuffled.
const char* const reorderedSample = R"({
  "constraints": [
    {"invalid": false, "applied": true, "lines": [1], "kind": "vertical", "id": 3},
    {"connectionType": 3, "lines": [1, 2], "id": 4, "kind": "connection",
     "applied": true, "invalid": false},
    {"midpoints": [[175, 250], [100, 175]], "kind": "parallel", "lines": [2, 1], "id": 7,
     "applied": false, "invalid": true}
  ],
  "lines": [
    {"selected": false, "label": "wall", "width": 1, "color": [0, 0, 0], "p2": [100, 250],
     "p1": [100, 100], "id": 1},
    {"id": 2, "p1": [100, 250], "p2": [250, 250], "color": [0, 0, 255], "width": 3,
     "label": "fl\u00fcr", "selected": true}
  ],
  "serialCounter": 12, "constraintsShown": true, "pen": {"width": 3, "color": [0, 0, 255]},
  "canvas": {"height": 480, "width": 640}, "version": 1, "format": "orlek-drawing"
})";

// Members may come in any order; what is read does not depend on it.
TEST(DocumentReader, ReadsMembersInAnyOrder) {
    const DocumentReadResult read = readDocument(reorderedSample);
    ASSERT_TRUE(read.ok()) << read.error;
    // The text gives the connection its type but no point, while the sample document has (100,
    // 250) there; a document equal in each field has to get it from the ends of the two lines.
    EXPECT_EQ(*read.document, sampleDocument());
}

// With several problems, the one refused is the first in the order the
// document is checked (what the file is, the members, canvas, pen, ...,
// lines, then constraints), wherever each stands in the text.
TEST(DocumentReader, RefusesTheFirstProblemInCheckingOrderWhateverTheTextOrder) {
    const std::string text = reorderedSample;
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> changes;
        const char* message;
    } cases[] = {
        {"a dangling constraint before a bad line",
         {{"\"lines\": [1], ", "\"lines\": [9], "}, {"\"width\": 1,", "\"width\": 7,"}},
         "lines[0].width: 7 is outside 1..5"},
        {"a bad line before a bad pen",
         {{"\"width\": 1,", "\"width\": 7,"}, {"{\"width\": 3,", "{\"width\": 0,"}},
         "pen.width: 0 is outside 1..5"},
        {"a bad pen before a newer version",
         {{"{\"width\": 3,", "{\"width\": 0,"}, {"\"version\": 1", "\"version\": 2"}},
         "version: 2 is not a version this program reads (1)"},
        {"a missing member before a bad value in the same line",
         {{"\"p1\": [100, 100], ", ""}, {"\"width\": 1,", "\"width\": 7,"}},
         "lines[0]: missing member \"p1\""},
        {"a line id taken twice before a later problem in that line",
         {{"\"id\": 2,", "\"id\": 1,"}, {"\"width\": 3,", "\"width\": 9,"}},
         "lines[1].id: 1 is already the id of lines[0].id"},
        {"an unknown member before a taken id in the same line",
         {{"\"id\": 2,", "\"id\": 1,"}, {"\"selected\": true", "\"selected\": true, \"x\": 0"}},
         "lines[1].x: unknown member"},
        {"a kind that needs two lines, named after them",
         {{"\"lines\": [1], \"kind\": \"vertical\"", "\"lines\": [1], \"kind\": \"parallel\""}},
         "constraints[0].lines: a parallel constraint relates two lines, found 1"},
        {"an id taken by a later line",
         {{"\"id\": 3}", "\"id\": 2}"}},
         "constraints[0].id: 2 is already the id of lines[1].id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string changed = text;
        for (const auto& [from, to] : c.changes) changed = replaced(changed, from, to);
        EXPECT_EQ(readDocument(changed).error, c.message);
    }
}

struct BadDocument {
    const char* what;
    // A std::string and not a char pointer, because two of the texts contain a NUL byte that has
    // to reach the reader.
    std::string text;
    std::string message;  // the whole message the reader gives
};

std::vector<BadDocument> badDocuments() {
    const std::string good = writeDocument(sampleDocument());
    // Has to match the writer's text for the first line byte for byte, spaces and member order
    // included, or the replacements that look for it fail.
    const std::string line1 =
        R"({"id": 1, "p1": [100, 100], "p2": [100, 250], "color": [0, 0, 0], "width": 1, )"
        R"("label": "wall", "selected": false})";
    // Swaps in a whole changed line. Where the edit is first made inside line1, it cannot land on
    // the same text elsewhere in the document.
    const auto withLine1 = [&](std::string_view change) { return replaced(good, line1, change); };
    // The brackets balance, so the syntax is valid and the depth is what gets reported, at a place
    // eight levels down and well before the hundredth.
    std::string deep = std::string(100, '[') + std::string(100, ']');
    return {
        {"empty", "",
         "not valid JSON: line 1, column 1: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"malformed", replaced(good, "\"version\": 1,", "\"version\": 1"),
         "not valid JSON: line 4, column 10: syntax error while parsing object - unexpected "
         "string literal; expected '}'"},
        {"truncated", good.substr(0, good.size() / 2),
         "not valid JSON: line 10, column 76: syntax error while parsing object key - invalid "
         "string: missing closing quote; last read: '\"wi'; expected string literal"},
        {"trailing bytes", good + "x",
         "not valid JSON: line 18, column 1: syntax error while parsing value - invalid literal; "
         "last read: '\"invalid\": true}<U+000A>  ]<U+000A>}<U+000A>x'; expected end of input"},
        {"NUL and a second document", good + std::string(1, '\0') + good,
         "not valid JSON: line 18, column 1: a NUL byte after the document; expected end of "
         "input"},
        {"spaces and a NUL", good + "  " + std::string(1, '\0'),
         "not valid JSON: line 18, column 3: a NUL byte after the document; expected end of "
         "input"},
        {"coordinate past a double", replaced(good, "[100, 100]", "[1e400, 100]"),
         "lines[0].p1[0]: expected an integer, found 1e400"},
        {"width of 400 digits",
         replaced(good, "\"width\": 640", "\"width\": 1" + std::string(400, '0')),
         "canvas.width: expected an integer, found 1" + std::string(400, '0')},
        {"label past a double", replaced(good, "\"wall\"", "-1E+999"),
         "lines[0].label: expected a string, found -1E+999"},
        {"line past a double", replaced(good, line1, "1e400"),
         "lines[0]: expected an object, found 1e400"},
        {"version past a double", replaced(good, "\"version\": 1", "\"version\": 1e400"),
         "version: 1e400 is not a version this program reads (1)"},
        {"format past a double", replaced(good, "\"orlek-drawing\"", "1e400"),
         "format: 1e400 is not \"orlek-drawing\": not an Orlek drawing"},
        {"unknown member past a double",
         replaced(good, "\"selected\": false", "\"selected\": false, \"z\": [0, 1e400]"),
         "lines[0].z[1]: 1e400 is out of range"},
        {"not an object", "[1, 2]", "document: expected an object, found an array"},
        {"nested too deeply", deep, "[0][0][0][0][0][0][0][0]: nested too deeply"},
        {"other format", replaced(good, "orlek-drawing", "svg"),
         "format: \"svg\" is not \"orlek-drawing\": not an Orlek drawing"},
        {"newer version", replaced(good, "\"version\": 1", "\"version\": 2"),
         "version: 2 is not a version this program reads (1)"},
        {"newer version, other members",
         R"({"format": "orlek-drawing", "version": 2, "shapes": []})",
         "version: 2 is not a version this program reads (1)"},
        {"version as text", replaced(good, "\"version\": 1", "\"version\": \"1\""),
         "version: \"1\" is not a version this program reads (1)"},
        {"missing member", replaced(good, ", \"label\": \"wall\"", ""),
         "lines[0]: missing member \"label\""},
        {"unknown member", replaced(good, "\"selected\": false", "\"selected\": false, \"z\": 1"),
         "lines[0].z: unknown member"},
        {"member twice", replaced(good, "\"width\": 1,", "\"width\": 1, \"width\": 2,"),
         "lines[0].width: member given twice"},
        {"width as text", replaced(good, "\"width\": 1,", "\"width\": \"1\","),
         "lines[0].width: expected an integer, found a string"},
        {"label as number", replaced(good, "\"wall\"", "7"),
         "lines[0].label: expected a string, found 7"},
        {"selected as number", replaced(good, "\"selected\": false", "\"selected\": 0"),
         "lines[0].selected: expected true or false, found 0"},
        {"canvas as array", replaced(good, "{\"width\": 640, \"height\": 480}", "[640, 480]"),
         "canvas: expected an object, found an array"},
        {"fractional coordinate", replaced(good, "[100, 100]", "[100.5, 100]"),
         "lines[0].p1[0]: expected an integer, found 100.5"},
        {"coordinate past 32 bits", replaced(good, "[100, 100]", "[2147483648, 100]"),
         "lines[0].p1[0]: 2147483648 is outside -2147483648..2147483647"},
        {"coordinate below 32 bits", replaced(good, "[100, 100]", "[100, -2147483649]"),
         "lines[0].p1[1]: -2147483649 is outside -2147483648..2147483647"},
        {"coordinate past 64 bits", replaced(good, "[100, 100]", "[100000000000000000000, 0]"),
         "lines[0].p1[0]: expected an integer, found 100000000000000000000"},
        {"width past 64 bits",
         replaced(good, "\"width\": 640", "\"width\": 300000000000000000000000000000000000000"),
         "canvas.width: expected an integer, found 300000000000000000000000000000000000000"},
        {"version past 64 bits",
         replaced(good, "\"version\": 1", "\"version\": 300000000000000000000000000000000000000"),
         "version: 300000000000000000000000000000000000000 is not a version this program reads "
         "(1)"},
        {"coordinate with an exponent", replaced(good, "[100, 100]", "[1E2, 100]"),
         "lines[0].p1[0]: expected an integer, found 1E2"},
        {"point of three", replaced(good, "[100, 100]", "[100, 100, 1]"),
         "lines[0].p1: expected [x, y]"},
        {"width 0", withLine1(replaced(line1, "\"width\": 1", "\"width\": 0")),
         "lines[0].width: 0 is outside 1..5"},
        {"width 6", withLine1(replaced(line1, "\"width\": 1", "\"width\": 6")),
         "lines[0].width: 6 is outside 1..5"},
        {"pen width 9", replaced(good, "\"width\": 3}", "\"width\": 9}"),
         "pen.width: 9 is outside 1..5"},
        {"colour off the palette", replaced(good, "[0, 0, 0]", "[1, 2, 3]"),
         "lines[0].color: [1,2,3] is not one of the eight palette colours"},
        {"colour byte past 255", replaced(good, "[0, 0, 0]", "[256, 0, 0]"),
         "lines[0].color[0]: 256 is outside 0..255"},
        {"label of 300 bytes", replaced(good, "\"wall\"", '"' + std::string(300, 'w') + '"'),
         "lines[0].label: longer than 299 bytes (300)"},
        {"label of 300 bytes in escapes",
         replaced(
             good, "\"wall\"",
             '"' + std::string(150, 'w') +
                 [] {
                     // Each escape is six characters of text but two bytes in UTF-8, so the label
                     // has 150 + 75 * 2 = 300 bytes once decoded, one past the limit. Counting the
                     // text as written would give 150 + 75 * 6 = 600, and the expected message
                     // says 300.
                     std::string s;
                     for (int i = 0; i < 75; ++i) s += "\\u00e9";
                     return s;
                 }() +
                 '"'),
         "lines[0].label: longer than 299 bytes (300)"},
        {"label not UTF-8", replaced(good, "\"wall\"", "\"wa\xFFll\""),
         "not valid JSON: line 9, column 95: syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"wa\\xFF'"},
        {"label with a lone surrogate", replaced(good, "\"wall\"", "\"\\ud800\""),
         "not valid JSON: line 9, column 99: syntax error while parsing value - invalid string: "
         "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\ud800\"'"},
        {"duplicated line id", replaced(good, "{\"id\": 2,", "{\"id\": 1,"),
         "lines[1].id: 1 is already the id of lines[0].id"},
        {"constraint with a line's id", replaced(good, "{\"id\": 3,", "{\"id\": 2,"),
         "constraints[0].id: 2 is already the id of lines[1].id"},
        {"id 0", replaced(good, "{\"id\": 1,", "{\"id\": 0,"),
         "lines[0].id: 0 is outside 1..1073741824"},
        {"dangling line",
         replaced(good, "\"lines\": [1, 2], \"connectionType\"",
                  "\"lines\": [1, 99], \"connectionType\""),
         "constraints[1].lines[1]: no line has id 99"},
        {"constraint as a line", replaced(good, "\"lines\": [1]", "\"lines\": [3]"),
         "constraints[0].lines[0]: no line has id 3"},
        {"same line twice", replaced(good, "\"lines\": [2, 1]", "\"lines\": [2, 2]"),
         "constraints[2].lines[1]: the same line twice"},
        {"two lines for one", replaced(good, "\"lines\": [1]", "\"lines\": [1, 2]"),
         "constraints[0].lines: a vertical constraint relates one line, found 2"},
        {"unknown kind", replaced(good, "\"vertical\"", "\"diagonal\""),
         "constraints[0].kind: \"diagonal\" is not a kind of constraint (expected connection, "
         "parallel, equalLength, horizontal, vertical, perpendicular, collinear or pointOnLine)"},
        {"joint without type", replaced(good, ", \"connectionType\": 3", ""),
         "constraints[1]: missing member \"connectionType\""},
        {"joint type 5", replaced(good, "\"connectionType\": 3", "\"connectionType\": 5"),
         "constraints[1].connectionType: 5 is outside 1..4"},
        {"type on a non-joint",
         replaced(good, "\"lines\": [1], ", "\"lines\": [1], \"connectionType\": 1, "),
         "constraints[0].connectionType: only joints have one"},
        {"parallel without midpoints",
         replaced(good, ", \"midpoints\": [[175, 250], [100, 175]]", ""),
         "constraints[2]: missing member \"midpoints\""},
        {"two selected lines",
         withLine1(replaced(line1, "\"selected\": false", "\"selected\": true")),
         "lines[1].selected: a second selected line (lines[0] is selected already)"},
        {"counter below an id", replaced(good, "\"serialCounter\": 12", "\"serialCounter\": 5"),
         "serialCounter: 5 is below the largest id in use (7)"},
        {"counter past the limit",
         replaced(good, "\"serialCounter\": 12", "\"serialCounter\": 2147483647"),
         "serialCounter: 2147483647 is outside 0..1073741824"},
        {"canvas of width 0", replaced(good, "\"width\": 640", "\"width\": 0"),
         "canvas.width: 0 is outside 1..32767"},
    };
}

// Every class of bad document is refused with a message that says what is
// wrong where, and the drawing open at the time stays exactly as it was.
TEST(DocumentReader, RefusesBadDocumentsAndKeepsTheDrawing) {
    TraceSilencer silence;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    // A drawing has to be open before the loop: with an empty one, a failed open that cleared the
    // drawing would go unnoticed.
    ASSERT_EQ(controller.openDocumentText(writeDocument(sampleDocument())), "");
    // Taken once, before the first bad text, so a change that slipped in at one row is still seen
    // at the rows after it.
    const Document before = controller.document();
    for (const BadDocument& bad : badDocuments()) {
        SCOPED_TRACE(bad.what);
        EXPECT_EQ(readDocument(bad.text).error, bad.message);
        // The controller has to pass on the reader's message unchanged, in the same return value
        // that is empty on success.
        EXPECT_EQ(controller.openDocumentText(bad.text), bad.message);
        EXPECT_EQ(writeDocument(controller.document()), writeDocument(before));
    }
}

}  // namespace
}  // namespace orlek
