/*
 * Turns session ids into file names and back, and reads and writes the files that carry those
 * names. Reading goes through openRegular, which checks the opened file and not its path, then
 * readDescriptor, which stops at readLimit. Writing goes through writeNewFile, which fills and
 * syncs a hidden temporary file, links it to its final name and then syncs the folder, in that
 * order. Failed reads and writes come back as nullopt or false with the reason in `error`. No
 * state is kept between calls.
 */
#include "journal/JournalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace orlek::journal_files {

namespace fs = std::filesystem;

namespace {

// Session ids are stamps: digits and dashes only, so a name made of one
// never reaches outside the folder.
bool isSessionId(std::string_view id) {
    // An empty id is refused because the functions below return an empty string for "no session".
    return !id.empty() && id.size() <= 64 &&
           id.find_first_not_of("0123456789-") == std::string_view::npos;
}

}  // namespace

std::string sessionOfJournalName(std::string_view name) {
    // With `<=` the id has at least one character, and prefix and suffix cannot overlap.
    // "session-20240305-070809.orlek" has 29 characters; less 8 and 6, the id is the 15 in the
    // middle.
    if (name.size() <= journalPrefix.size() + journalSuffix.size() ||
        !name.starts_with(journalPrefix) || !name.ends_with(journalSuffix)) {
        return {};
    }
    const std::string_view id = name.substr(
        journalPrefix.size(), name.size() - journalPrefix.size() - journalSuffix.size());
    return isSessionId(id) ? std::string(id) : std::string();
}

std::string sessionOfFileName(std::string_view name) {
    // writeNewFile puts a dot before its temporary names, so ".session-7.orlek.a1B2c3" yields 7
    // just as "session-7.orlek" does.
    if (name.starts_with('.')) name.remove_prefix(1);
    if (!name.starts_with(journalPrefix)) return {};
    name.remove_prefix(journalPrefix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view id = name.substr(0, dot);
    return isSessionId(id) ? std::string(id) : std::string();
}

fs::path journalPath(const fs::path& directory, std::string_view session) {
    return directory /
           (std::string(journalPrefix) + std::string(session) + std::string(journalSuffix));
}

int openRegular(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return -1;
    struct stat status {};
    // The check is made on the open descriptor, so a file swapped in under the name afterwards
    // cannot slip past it.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        // Set after the close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    return descriptor;
}

std::optional<std::string> readDescriptor(int descriptor, std::string& error) {
    struct stat status {};
    // Refuses a large file before any of it is read; the check in the loop catches one that grows
    // meanwhile.
    if (::fstat(descriptor, &status) == 0 && static_cast<std::size_t>(status.st_size) > readLimit) {
        error = "larger than " + std::to_string(readLimit >> 20) + " MiB";
        return std::nullopt;
    }
    std::string content;
    std::vector<char> buffer(std::size_t{1} << 16);
    for (off_t at = 0;;) {
        // pread leaves the descriptor's own position alone, so the same descriptor can be read
        // from the start again.
        const ssize_t got = ::pread(descriptor, buffer.data(), buffer.size(), at);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (content.size() + static_cast<std::size_t>(got) > readLimit) {
            error = "larger than " + std::to_string(readLimit >> 20) + " MiB";
            return std::nullopt;
        }
        content.append(buffer.data(), static_cast<std::size_t>(got));
        at += got;
    }
    return content;
}

std::optional<std::string> readRegular(const fs::path& path, std::string& error) {
    const int descriptor = openRegular(path);
    if (descriptor < 0) {
        error = errno == EINVAL ? "not a regular file" : std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> content = readDescriptor(descriptor, error);
    ::close(descriptor);
    return content;
}

void syncDirectory(const fs::path& directory) {
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

bool makeDirectories(const fs::path& directory, std::string& error) {
    fs::path made;
    for (const fs::path& part : directory) {
        made /= part;
        // EEXIST also comes back for a plain file of that name, which is why the whole path is
        // checked after the loop. For /a/b the steps are /, /a and /a/b.
        if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = "cannot make " + made.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        error = directory.string() + " is not a folder";
        return false;
    }
    return true;
}

bool writeNewFile(const fs::path& directory, const std::string& name, std::string_view bytes,
                  std::string& error) {
    // The temporary file lies in the same folder because a hard link cannot cross file systems.
    std::string pattern = (directory / ("." + name + ".XXXXXX")).string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error = "cannot write " + (directory / name).string() + ": " + std::strerror(errno);
        return false;
    }
    // The bytes must be on the disk before the name appears, or a crash could leave the name on an
    // incomplete file.
    bool ok = writeAll(descriptor, bytes) && ::fdatasync(descriptor) == 0;
    // Kept now, since the close may overwrite it.
    int reason = errno;
    if (::close(descriptor) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    // link, unlike rename, never replaces a file of that name; a folder
    // without hard links gets a rename to a name that was checked free.
    const fs::path target = directory / name;
    if (ok && ::link(pattern.c_str(), target.c_str()) != 0) {
        reason = errno;
        ok = false;
        if (reason == EPERM || reason == EOPNOTSUPP || reason == ENOSYS) {
            struct stat status {};
            // lstat also finds a symbolic link that leads nowhere, so such a name counts as taken.
            if (::lstat(target.c_str(), &status) == 0) {
                reason = EEXIST;
            } else if (::rename(pattern.c_str(), target.c_str()) == 0) {
                ok = true;
            } else {
                reason = errno;
            }
        }
    }
    ::unlink(pattern.c_str());
    if (!ok) {
        error = "cannot write " + (directory / name).string() + ": " + std::strerror(reason);
        return false;
    }
    // Done last, as the new name has to be in the folder before the sync can keep it.
    syncDirectory(directory);
    return true;
}

}  // namespace orlek::journal_files
