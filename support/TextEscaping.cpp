/*
 * Walks text one decoded character at a time and either checks it or writes it back out as
 * repaired UTF-8, a JSON literal or XML text. The public functions all loop over decodeUtf8, which
 * moves the index itself, so their loops have no increment. Those that build a string re-encode
 * through appendUtf8 what they do not escape. No state is kept between calls.
 */
#include "support/TextEscaping.h"

#include <cstdint>
#include <cstdio>

namespace orlek {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes the character at text[i] and advances i past it. A malformed
// sequence yields U+FFFD and advances by one byte, so decoding resumes at
// the next byte that may start a character.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    // The cast keeps bytes from 0x80 up positive where char is signed, so the range tests below
    // hold.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        ++i;
        return replacementCharacter;
    }
    // Checked before the loop, so that byte(i + k) never reads past the end when the text stops
    // inside a character.
    if (i + length > text.size()) {
        ++i;
        return replacementCharacter;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // The byte that broke the sequence may itself begin a character: in C3 41 the C3
            // becomes U+FFFD and the 41 is still read as 'A'.
            ++i;
            return replacementCharacter;
        }
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
    if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        // E0 80 80, for example, decodes to 0, which is below 0x800, so its three bytes become
        // three U+FFFD.
        ++i;
        return replacementCharacter;
    }
    i += length;
    return code;
}

// Relies on decodeUtf8 for a code that is no surrogate and at most U+10FFFF; nothing is checked
// here. U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Needs no upper limit, since decodeUtf8 returns nothing past U+10FFFF.
bool isXmlCharacter(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
}

}  // namespace

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t code = decodeUtf8(text, i);
        // A real U+FFFD takes three bytes; a stand-in for a bad byte takes one.
        if (code == replacementCharacter && i - start == 1) return false;
    }
    return true;
}

std::string utf8Repaired(std::string_view text) {
    std::string out;
    // Only a starting size: a bad byte grows from one byte to three.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) appendUtf8(out, decodeUtf8(text, i));
    return out;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = decodeUtf8(text, i);
        switch (code) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (code < 0x20 || code == 0x7F) {
                    char escaped[7];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
                    out += escaped;
                } else {
                    appendUtf8(out, code);
                }
        }
    }
    out += '"';
    return out;
}

// Both kinds of quote are escaped, so the result fits an attribute value delimited by either.
std::string xmlText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = decodeUtf8(text, i);
        switch (code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // U+FFFE and U+FFFF are well-formed UTF-8 that XML 1.0 still forbids, so they are
                // replaced here too.
                appendUtf8(out, isXmlCharacter(code) ? code : replacementCharacter);
        }
    }
    return out;
}

}  // namespace orlek
