#pragma once

#include <string>
#include <string_view>

namespace orlek {

// Writes a whole file or nothing: the content goes to a temporary file in
// the same folder, which then replaces `path` in one rename. The file keeps
// the permissions of the one it replaces. A failure (disk full, folder not
// writable) leaves whatever was at `path` untouched and returns false with
// the reason.
bool writeFileAtomically(const std::string& path, std::string_view content, std::string& error);

// Reads a whole file of at most `limit` bytes; false with the reason.
bool readWholeFile(const std::string& path, std::size_t limit, std::string& content,
                   std::string& error);

}  // namespace orlek
