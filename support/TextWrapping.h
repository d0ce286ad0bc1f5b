#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orlek {

// Breaks text into lines of at most `width` bytes for a message box: at
// spaces where it can, inside a word (a path, a long number) only where a
// word alone is longer than a line. Line breaks already in the text stay;
// a UTF-8 character is never split.
std::string wrapText(std::string_view text, std::size_t width);

}  // namespace orlek
