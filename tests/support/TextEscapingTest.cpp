#include <gtest/gtest.h>

#include <string_view>

#include "support/TextEscaping.h"

namespace orlek {
namespace {

struct EscapeCase {
    std::string_view text;
    std::string_view json;
    std::string_view xml;
};

TEST(TextEscaping, KeepsUtf8AndEscapesWhatEachFormatCannotCarry) {
    using namespace std::string_view_literals;
    const EscapeCase cases[] = {
        {"", "\"\"", ""},
        {"plain", "\"plain\"", "plain"},
        {"a\"b\\c", "\"a\\\"b\\\\c\"", "a&quot;b\\c"},
        {"<&>'", "\"<&>'\"", "&lt;&amp;&gt;&apos;"},
        {"tab\tnew\nline\r", "\"tab\\tnew\\nline\\r\"", "tab\tnew\nline\r"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001F\\u007F\"", "\xEF\xBF\xBD\xEF\xBF\xBD\x7f"},
        {"nul\0end"sv, "\"nul\\u0000end\"",
         "nul\xEF\xBF\xBD"
         "end"},
        // Two-, three- and four-byte characters pass unchanged.
        {"\xC4\x8D\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC4\x8D\xE2\x82\xAC\xF0\x9F\x98\x80\"",
         "\xC4\x8D\xE2\x82\xAC\xF0\x9F\x98\x80"},
        // A lone continuation byte, a cut character, an overlong slash and
        // an encoded surrogate each become U+FFFD, byte by byte.
        {"a\x80z", "\"a\xEF\xBF\xBDz\"", "a\xEF\xBF\xBDz"},
        {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        // U+FFFF is UTF-8 but not an XML character.
        {"\xEF\xBF\xBF", "\"\xEF\xBF\xBF\"", "\xEF\xBF\xBD"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json) << c.text;
        EXPECT_EQ(xmlText(c.text), c.xml) << c.text;
    }
}

}  // namespace
}  // namespace orlek
