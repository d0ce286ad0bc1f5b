#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orlek {

// How writeFileAtomically makes its temporary file.
enum class TemporaryFile {
    // One without a name (O_TMPFILE), which no kill can leave behind; it gets
    // a short name only for the rename. A named one where the folder's file
    // system cannot make it.
    anonymousWherePossible,
    // Always a named one (".orlek-" and six characters), as on such a system.
    named,
};

// Whether a write to `path` could replace what is there: a name that does
// not exist yet (in a folder that exists), a regular file that is not
// write-protected, or a link (a chain of them) to either. False with the
// reason for anything else: a folder, FIFO, socket, device or a link to one,
// a write-protected file (whatever the process may do as root).
bool checkWriteTarget(const std::string& path, std::string& error);

// Writes a whole file or nothing: the content goes to a temporary file in
// the target's folder, which then replaces the target in one rename, after
// both are on disk. A link is written through: the file it leads to is
// replaced and the link stays (a dangling link makes the file it names).
// The file keeps the permissions (and, where allowed, the owner) of the one
// it replaces. Refuses what checkWriteTarget refuses; a failure (disk full,
// folder not writable) leaves whatever was there untouched and returns
// false with the reason.
bool writeFileAtomically(const std::string& path, std::string_view content, std::string& error,
                         TemporaryFile temporary = TemporaryFile::anonymousWherePossible);

// Writes all the bytes to an open file, going on after a signal or a short
// write; false with errno set when the system refuses the rest.
bool writeAll(int descriptor, std::string_view bytes);

// Reads a whole regular file (or one a link leads to) of at most `limit`
// bytes; false with the reason. Anything else (a FIFO, a device, a folder) is
// refused without reading from it, so it can neither block nor run forever.
bool readWholeFile(const std::string& path, std::size_t limit, std::string& content,
                   std::string& error);

}  // namespace orlek
