#pragma once

#include <string>
#include <string_view>

namespace orlek {

// Labels are arbitrary bytes that should be UTF-8. These helpers make them
// safe for the two output formats: a byte that does not start a well-formed
// UTF-8 character becomes U+FFFD, so the output stays valid UTF-8.

// True when every byte belongs to a well-formed UTF-8 character.
bool isUtf8(std::string_view text);

// The text with every byte that does not start a well-formed character
// replaced by U+FFFD.
std::string utf8Repaired(std::string_view text);

// A JSON string literal, quotes included; control characters as \u00XX.
std::string jsonString(std::string_view text);

// Character data for an XML element or attribute value; characters XML 1.0
// cannot carry (most control characters) become U+FFFD.
std::string xmlText(std::string_view text);

}  // namespace orlek
