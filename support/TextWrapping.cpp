#include "support/TextWrapping.h"

namespace orlek {

namespace {

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Appends one paragraph (no line breaks in it) wrapped at `width`.
void wrapParagraph(std::string_view paragraph, std::size_t width, std::string& out) {
    std::size_t lineLength = 0;
    while (!paragraph.empty()) {
        const std::size_t wordEnd = paragraph.find(' ');
        std::string_view word = paragraph.substr(0, wordEnd);
        paragraph.remove_prefix(wordEnd == std::string_view::npos ? paragraph.size() : wordEnd + 1);
        if (lineLength > 0 && lineLength + 1 + word.size() <= width) {
            out += ' ';
            ++lineLength;
        } else if (lineLength > 0) {
            out += '\n';
            lineLength = 0;
        }
        // A word longer than a line is cut, at a character's first byte.
        while (lineLength + word.size() > width && width > 0) {
            std::size_t cut = width - lineLength;
            while (cut > 0 && continuesCharacter(word[cut])) --cut;
            if (cut == 0) {
                if (lineLength > 0) {
                    out += '\n';
                    lineLength = 0;
                    continue;
                }
                cut = width;  // a character wider than a line; cannot happen above 3
            }
            out.append(word.substr(0, cut));
            out += '\n';
            word.remove_prefix(cut);
            lineLength = 0;
        }
        out.append(word);
        lineLength += word.size();
    }
}

}  // namespace

std::string wrapText(std::string_view text, std::size_t width) {
    std::string out;
    out.reserve(text.size() + text.size() / (width > 0 ? width : 1) + 1);
    for (;;) {
        const std::size_t end = text.find('\n');
        wrapParagraph(text.substr(0, end), width, out);
        if (end == std::string_view::npos) break;
        out += '\n';
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace orlek
