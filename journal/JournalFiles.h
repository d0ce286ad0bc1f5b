#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/AtomicFile.h"

// The file work the journal and the session folder share: names, safe
// reading of files another program may have replaced, and files that appear
// whole or not at all.
namespace orlek::journal_files {

inline constexpr std::string_view journalPrefix = "session-";
inline constexpr std::string_view journalSuffix = ".orlek";
// Journals and copies larger than this are refused rather than read.
inline constexpr std::size_t readLimit = std::size_t{256} << 20;

// The session id of a journal's file name (session-ID.orlek); empty when the
// name is not a journal's.
std::string sessionOfJournalName(std::string_view name);
// The session id a file of the folder belongs to (its journal, copies and
// unfinished temporary files); empty for other files.
std::string sessionOfFileName(std::string_view name);
std::filesystem::path journalPath(const std::filesystem::path& directory, std::string_view session);

// Opens a regular file for reading without following a last symbolic link
// and without blocking on a FIFO; -1 with errno set (EINVAL: not a regular
// file).
int openRegular(const std::filesystem::path& path);
// Reads at most readLimit bytes from the start of an open file.
std::optional<std::string> readDescriptor(int descriptor, std::string& error);
std::optional<std::string> readRegular(const std::filesystem::path& path, std::string& error);

// writeAll is support/AtomicFile's.
using orlek::writeAll;
// A new file's name is durable only once its folder is synced.
void syncDirectory(const std::filesystem::path& directory);
// Makes the missing folders of `directory`, 0700 as the XDG base directory
// rules ask; folders that exist keep their permissions.
bool makeDirectories(const std::filesystem::path& directory, std::string& error);
// Writes `bytes` under `name` in `directory` (which must not exist yet): a
// synced temporary file linked into place, so the name never shows a part.
// Nothing is left behind on failure.
bool writeNewFile(const std::filesystem::path& directory, const std::string& name,
                  std::string_view bytes, std::string& error);

}  // namespace orlek::journal_files
