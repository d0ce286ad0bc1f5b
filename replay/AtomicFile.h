#pragma once

#include <string>
#include <string_view>

namespace orlek {

// Writes a whole file or nothing: the content goes to a temporary file in
// the same folder, which then replaces `path` in one rename. A failure leaves
// whatever was at `path` untouched and returns false with the reason.
bool writeFileAtomically(const std::string& path, std::string_view content, std::string& error);

}  // namespace orlek
