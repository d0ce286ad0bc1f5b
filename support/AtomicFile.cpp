#include "support/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace orlek {

namespace {

// Links followed before giving up, as the kernel does.
constexpr int maxLinkHops = 40;
// Tries at a free temporary name before giving up.
constexpr int maxNameTries = 100;

// A file descriptor closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes it now, for the error close may report.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

std::string reason(int number) {
    return std::strerror(number);
}

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "an unknown kind of file";
}

std::string notRegular(mode_t mode) {
    // A folder as the system has always said it.
    if (S_ISDIR(mode)) return reason(EISDIR);
    return std::string("not a regular file (") + kindOf(mode) + ")";
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where a write lands: the folder, the name in it and what is there now.
struct Target {
    std::string folder;
    std::string name;
    bool exists = false;
    struct stat info {};
};

// The text of a link, or false with errno set.
bool readLink(const std::string& path, std::string& text) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (got < 0) return false;
        if (static_cast<std::size_t>(got) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(got));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// A name that leads nowhere: follows its links by hand to the name at the
// end, which is where the file is to be made.
bool resolveAbsent(const std::string& path, Target& target, std::string& error) {
    std::string current = path;
    for (int hop = 0;; ++hop) {
        struct stat own {};
        if (::lstat(current.c_str(), &own) != 0) {
            if (errno != ENOENT) {
                error = reason(errno);
                return false;
            }
            break;
        }
        if (!S_ISLNK(own.st_mode)) {
            // Made between the two looks.
            error = "the file changed while it was being saved";
            return false;
        }
        if (hop == maxLinkHops) {
            error = reason(ELOOP);
            return false;
        }
        std::string text;
        if (!readLink(current, text)) {
            error = reason(errno);
            return false;
        }
        current = !text.empty() && text[0] == '/' ? text : folderOf(current) + "/" + text;
    }
    target.folder = folderOf(current);
    target.name = nameOf(current);
    target.exists = false;
    if (target.name.empty() || target.name == "." || target.name == "..") {
        error = "no file name";
        return false;
    }
    return true;
}

bool resolveTarget(const std::string& path, Target& target, std::string& error) {
    struct stat followed {};
    if (::stat(path.c_str(), &followed) != 0) {
        if (errno != ENOENT) {
            error = reason(errno);
            return false;
        }
        return resolveAbsent(path, target, error);
    }
    if (!S_ISREG(followed.st_mode)) {
        error = notRegular(followed.st_mode);
        return false;
    }
    // A write-protected file is refused, as editors do; root passes
    // access(), so its mode bits are asked too.
    if (::access(path.c_str(), W_OK) != 0) {
        error = errno == EACCES || errno == EPERM ? "the file is write-protected" : reason(errno);
        return false;
    }
    if ((followed.st_mode & 0222) == 0) {
        error = "the file is write-protected";
        return false;
    }
    std::string real = path;
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) {
        error = reason(errno);
        return false;
    }
    if (!S_ISLNK(own.st_mode) && !sameFile(own, followed)) {
        error = "the file changed while it was being saved";  // between the two looks
        return false;
    }
    if (S_ISLNK(own.st_mode)) {
        // A link in /proc may name a file that has no name any more.
        const std::string nameless = "the link does not lead to a file by its name";
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            error = errno == ENOENT ? nameless : reason(errno);
            return false;
        }
        real = resolved;
        std::free(resolved);
        struct stat there {};
        if (::lstat(real.c_str(), &there) != 0 || !sameFile(there, followed)) {
            error = nameless;
            return false;
        }
    }
    target.folder = folderOf(real);
    target.name = nameOf(real);
    target.exists = true;
    target.info = followed;
    return true;
}

// The permissions the file gets: those of the file it replaces, otherwise
// what fopen would give under the process's umask.
mode_t modeFor(const Target& target) {
    if (target.exists) return target.info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Short, so that a target name of 255 bytes leaves the temporary name room.
std::string temporaryName() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string name = ".orlek-";
    for (int i = 0; i < 6; ++i) name += letters[pick(random)];
    return name;
}

// File systems without O_TMPFILE answer one of these.
bool anonymousUnsupported(int number) {
    return number == EOPNOTSUPP || number == EISDIR || number == EINVAL;
}

// Gives the anonymous file `fd` a free short name in the folder.
bool linkAnonymous(int fd, int folder, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < maxNameTries; ++attempt) {
        name = temporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        // Without /proc, AT_EMPTY_PATH (which asks for privilege) is left.
        if (errno == ENOENT && ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Opens a new named temporary file in the folder.
int createNamed(int folder, std::string& name) {
    for (int attempt = 0; attempt < maxNameTries; ++attempt) {
        name = temporaryName();
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Whatever stands at the target's name now is what was checked (or it is
// gone, and nothing is lost by making it anew).
bool unchanged(int folder, const Target& target) {
    struct stat now {};
    if (::fstatat(folder, target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT;
    }
    return target.exists && sameFile(now, target.info);
}

}  // namespace

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool checkWriteTarget(const std::string& path, std::string& error) {
    Target target;
    return resolveTarget(path, target, error);
}

bool readWholeFile(const std::string& path, std::size_t limit, std::string& content,
                   std::string& error) {
    // Looked at before it is opened: opening some devices does something.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = reason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = notRegular(info.st_mode);
        return false;
    }
    // Without blocking, should a FIFO have taken the name since.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        error = reason(errno);
        return false;
    }
    if (::fstat(fd.get(), &info) != 0) {
        error = reason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = notRegular(info.st_mode);
        return false;
    }
    const std::string tooLarge = "larger than " + std::to_string(limit >> 20) + " MB";
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
        error = tooLarge;
        return false;
    }
    content.clear();
    // The size is a hint only (files in /proc say 0): the limit is what holds.
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = reason(errno);
            return false;
        }
        if (content.size() + static_cast<std::size_t>(got) > limit) {
            error = tooLarge;
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

bool writeFileAtomically(const std::string& path, std::string_view content, std::string& error,
                         TemporaryFile temporary) {
    Target target;
    if (!resolveTarget(path, target, error)) return false;
    Descriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder one may write in but not list is reached all the same, and
    // only its sync is skipped.
    if (!folder.valid() && errno == EACCES) {
        folder.reset(::open(target.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!folder.valid()) {
        error = reason(errno);
        return false;
    }

    std::string name;  // the temporary file's, once it has one
    Descriptor file;
    if (temporary == TemporaryFile::anonymousWherePossible) {
        file.reset(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (!file.valid() && !anonymousUnsupported(errno)) {
            error = reason(errno);
            return false;
        }
    }
    const bool anonymous = file.valid();
    if (!anonymous) {
        file.reset(createNamed(folder.get(), name));
        if (!file.valid()) {
            error = reason(errno);
            return false;
        }
    }
    const auto fail = [&](std::string why) {
        if (!name.empty()) ::unlinkat(folder.get(), name.c_str(), 0);
        error = std::move(why);
        return false;
    };

    // The owner of the file replaced where allowed (root saving a user's
    // file), then its permissions, which a change of owner may clear.
    if (target.exists) {
        if (::fchown(file.get(), target.info.st_uid, target.info.st_gid) != 0) {
            // Not allowed: the file becomes the saver's, as any new file.
        }
    }
    // On disk before the rename: after a crash the name holds the old
    // content or the new, never a file cut short.
    if (!writeAll(file.get(), content) || ::fchmod(file.get(), modeFor(target)) != 0 ||
        ::fsync(file.get()) != 0) {
        return fail(reason(errno));
    }
    if (anonymous && !linkAnonymous(file.get(), folder.get(), name)) {
        name.clear();
        return fail(reason(errno));
    }
    if (!file.close()) return fail(reason(errno));
    if (!unchanged(folder.get(), target)) return fail("the file changed while it was being saved");
    if (::renameat(folder.get(), name.c_str(), folder.get(), target.name.c_str()) != 0) {
        return fail(reason(errno));
    }
    // The rename itself on disk; the file is saved whatever this says.
    ::fsync(folder.get());
    return true;
}

}  // namespace orlek
