#include <gtest/gtest.h>

#include <string>

#include "document/DocumentFormat.h"

namespace orlek {
namespace {

// A line and a parallel, written out: every place a number can stand.
std::string sampleText() {
    Document document;
    document.drawing.serialCounter = 3;
    document.drawing.lines.push_back({1, {0, 0}, {10, 0}, {0, 0, 0}, 1, "", false});
    document.drawing.lines.push_back({2, {0, 9}, {10, 9}, {0, 0, 0}, 1, "", false});
    document.drawing.constraints.push_back(
        {3, ConstraintKind::parallel, 1, 2, 0, 1, 0, {5, 0}, {5, 9}});
    return writeDocument(document);
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no '" << from << "' in the sample";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A colour's bytes are checked first to last, and a number too large for a
// double is refused as what its place wants, or as out of range where the
// format has no place (member names that only look like a path included).
TEST(DocumentReaderPlaces, RefusesTheFirstElementAndNumbersPastADoubleByPlace) {
    const std::string good = sampleText();
    ASSERT_TRUE(readDocument(good).ok()) << readDocument(good).error;
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"[10, 0], \"color\": [0, 0, 0]", "[10, 0], \"color\": [true, 0, \"x\"]",
         "lines[0].color[0]: expected an integer, found a boolean"},
        {"\"color\": [0, 0, 0], \"width\": 1}", "\"color\": [0, 300, true], \"width\": 1}",
         "pen.color[1]: 300 is outside 0..255"},
        {"[5, 9]", "[5, -1e400]",
         "constraints[0].midpoints[1][1]: expected an integer, found -1e400"},
        {"\"version\": 1,", "\"version\": 1, \"canvas.width\": 1e400,",
         "canvas.width: 1e400 is out of range"},
        {"\"version\": 1,", "\"version\": 1, \"\": 1e400,", "document: 1e400 is out of range"},
        {"\"version\": 1,", "\"version\": 1, \"x\": {\"\": {\"canvas\": {\"width\": 1e400}}},",
         "x..canvas.width: 1e400 is out of range"},
        {"\"pen\": {", "\"pen\": {\"\": 1e400, ", "pen.: 1e400 is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(readDocument(replaced(good, c.from, c.to)).error, c.message);
    }
}

}  // namespace
}  // namespace orlek
