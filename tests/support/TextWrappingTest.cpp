/*
 * Checks wrapText from two sides: a table of exact results for chosen texts and widths, then a
 * long generated text for which only general properties are asserted. The table fixes where breaks
 * fall, while the generated text shows that the width holds and that nothing but spacing changes.
 */
#include "support/TextWrapping.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace orlek {
namespace {

struct WrapCase {
    const char* text;
    std::size_t width;
    const char* wrapped;
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksAtSpacesAndInsideOverlongWords) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrapText(c.text, c.width), c.wrapped);
}

// Width counts bytes: at 3, a second two-byte character would make 4, so each gets its own line.
// In the path case the 17-byte word is cut 8, 8, 1, and its last "h" shares a line with "here".
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    ::testing::Values(WrapCase{"", 10, ""}, WrapCase{"short", 10, "short"},
                      WrapCase{"one two three", 7, "one two\nthree"},
                      WrapCase{"exactly ten", 11, "exactly ten"},
                      WrapCase{"abcdefghijkl", 5, "abcde\nfghij\nkl"},
                      WrapCase{"at /a/very/long/path here", 8, "at\n/a/very/\nlong/pat\nh here"},
                      WrapCase{"kept\nbreaks stay", 6, "kept\nbreaks\nstay"},
                      // Three two-byte characters never split across lines.
                      WrapCase{"\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\n\xc3\xa9\n\xc3\xa9"}));

TEST(WrapText, NoLineIsLongerThanTheWidthAndNoTextIsLost) {
    std::string text;
    // Word lengths run from 0 to 22, so empty words put several spaces in a row.
    for (int i = 0; i < 200; ++i) text += std::string(static_cast<std::size_t>(i % 23), 'x') + " ";
    const std::string wrapped = wrapText(text, 40);
    std::istringstream lines(wrapped);
    std::string line;
    std::string rejoined;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 40u) << line;
        rejoined += line;
    }
    // A break may replace a space, so both sides are compared without spaces.
    std::string compact;
    for (char c : text) {
        if (c != ' ') compact += c;
    }
    std::string rejoinedCompact;
    for (char c : rejoined) {
        if (c != ' ') rejoinedCompact += c;
    }
    EXPECT_EQ(rejoinedCompact, compact);
}

}  // namespace
}  // namespace orlek
