// Saving onto and reading from what a user may name: links, special files,
// protected files, long and odd names, full and read-only file systems, a
// save killed halfway. Whatever is refused stays as it was, and no
// temporary file is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "support/AtomicFile.h"

namespace orlek {
namespace {

namespace fs = std::filesystem;

// Follows links, so reading a link gives the bytes of the file it leads to. A file that cannot be
// opened gives an empty string, which fails a comparison with "old" or "new".
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on file before
// the next step looks at it. An existing file is truncated.
void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A set makes the result independent of the order in which the folder lists its entries. It covers
// one level only, dot files included, so cases that use a subfolder must look into that
// themselves.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Uses lstat, which looks at a link itself and not at what it leads to; this is how the cases
// prove that a link is still a link. If the call fails, the zeroed struct gives 0, which matches
// none of the expected types.
mode_t typeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & S_IFMT;
}

// The effective user decides permission checks. Root passes most of them whatever the mode bits
// say, so cases that rely on a denial are left out for root.
bool isRoot() {
    return ::geteuid() == 0;
}

// Holds one new folder per test, plus whatever outlives a helper call: open descriptors and
// mounts. The helpers add to these lists and TearDown undoes them, so a test that stops early is
// still cleared up.
class HostilePaths : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlek-hostile.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // The order matters. Mounts must go before the folder is deleted, because a mount point cannot
    // be removed while it is in use, and permissions must be widened first, or the entries of a
    // write-protected folder could not be deleted.
    void TearDown() override {
        for (const int fd : descriptors_) ::close(fd);
        // A detaching unmount takes the mount out of the tree at once, even if something still
        // holds it open.
        for (const fs::path& mounted : mounts_) ::umount2(mounted.c_str(), MNT_DETACH);
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            // Dangling and looping links make the permission change fail, as it follows links. The
            // error is dropped so that the walk goes on to the other entries.
            std::error_code ignored;
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(folder_);
    }

    // A socket bound at `path`.
    void makeSocket(const fs::path& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        // Recorded before the checks below, which return early on failure, so the descriptor is
        // closed in that case too.
        descriptors_.push_back(fd);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address has a fixed array for the path. Strictly less leaves room for the
        // terminating zero that strcpy writes.
        ASSERT_LT(path.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        // Binding is what creates the socket's entry in the folder.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    // A pipe's end named through /proc; the pipe stays open for the test.
    std::string pipeEnd(bool writeEnd, const std::string& contents = "") {
        int ends[2];
        // EXPECT and not ASSERT here, because ASSERT returns without a value and this method has
        // to return a string.
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        descriptors_.push_back(ends[0]);
        descriptors_.push_back(ends[1]);
        if (!contents.empty()) {
            // Nobody reads the pipe at this point, so the contents must fit its buffer or this
            // write would block. The one caller that passes contents sends two bytes.
            EXPECT_EQ(::write(ends[1], contents.data(), contents.size()),
                      static_cast<ssize_t>(contents.size()));
        }
        // Index 1 is the end for writing, index 0 the one for reading. The name only works in this
        // process while the descriptor is open, hence the list that keeps both ends until
        // TearDown.
        return "/proc/self/fd/" + std::to_string(ends[writeEnd ? 1 : 0]);
    }

    // A small tmpfs at `path`; false when this process may not mount one.
    bool mountSmall(const fs::path& path, const char* size) {
        fs::create_directory(path);
        // Without the privilege to mount this fails and leaves a plain empty folder, which
        // TearDown deletes with the rest.
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, size) != 0) return false;
        // Listed only once mounted, so TearDown does not try to unmount a folder that never became
        // a mount point.
        mounts_.push_back(path);
        return true;
    }

    fs::path folder_;
    std::vector<int> descriptors_;
    std::vector<fs::path> mounts_;
};

// One row of the save table: `make` prepares the folder, the loop saves "new" to the name
// returned, and the remaining fields say what must be true afterwards.
struct SaveCase {
    const char* what;
    // Lays out the case in an empty folder and returns the name to save to;
    // empty when the case cannot be made here.
    std::function<std::string(const fs::path&)> make;
    // Compared for equality with the reported text, and also decides whether the save must return
    // true or false.
    std::string error;  // empty: saved
    // What the folder must show afterwards, beside the general checks.
    std::function<void(const fs::path&)> check;
    // Looked for at the top level of the case's folder only. A file made in a subfolder is left
    // out here and verified by `check`.
    std::set<std::string> made = {};  // names the save may add to the folder
};

// Every kind of target a save or an export may be pointed at. A save
// lands in the file a link leads to; anything but a regular file is
// refused and stays what it was; nothing is left beside it.
TEST_F(HostilePaths, SavingWritesThroughLinksAndRefusesAllButRegularFiles) {
    // 244 letters plus the 11 bytes of ".orlek.json" make 255, the longest single name common
    // Linux file systems accept. A temporary name built by adding to the target's name would be
    // too long here.
    const std::string longName = std::string(255 - 11, 'n') + ".orlek.json";
    // One byte more, 245 + 11 = 256, which the system itself refuses.
    const std::string tooLongName = std::string(256 - 11, 'n') + ".orlek.json";
    // Grows by two bytes while another letter and the ending still fit: from 242 it goes to 244,
    // where 244 + 2 + 11 = 257 stops it. With the ending that is exactly 255 bytes but only 133
    // characters, so a limit counted in characters would go wrong.
    std::string twoByteName;
    while (twoByteName.size() + 2 + 11 <= 255) twoByteName += "\xC3\xA9";
    twoByteName += ".orlek.json";
    std::vector<SaveCase> cases = {
        {"a link to a file",
         [](const fs::path& f) {
             write(f / "real.json", "old");
             fs::create_symlink("real.json", f / "link.json");
             return (f / "link.json").string();
         },
         "",
         [](const fs::path& f) {
             // Renaming a temporary file over the link's own name would turn the link into a
             // regular file and leave real.json old. Both checks together rule that out.
             EXPECT_EQ(typeOf(f / "link.json"), S_IFLNK);
             EXPECT_EQ(read(f / "real.json"), "new");
         }},
        {"a chain of links, relative and absolute",
         [](const fs::path& f) {
             fs::create_directory(f / "sub");
             write(f / "sub" / "real.json", "old");
             // The second link holds an absolute path and the first a relative one, so following
             // the chain needs both kinds of step.
             fs::create_symlink(f / "sub" / "real.json", f / "b");
             fs::create_symlink("b", f / "a");
             return (f / "a").string();
         },
         "",
         [](const fs::path& f) {
             EXPECT_EQ(typeOf(f / "a"), S_IFLNK);
             EXPECT_EQ(typeOf(f / "b"), S_IFLNK);
             EXPECT_EQ(read(f / "sub" / "real.json"), "new");
             // The general check lists only the top folder, so a temporary file left beside the
             // real one in the subfolder has to be looked for here.
             EXPECT_EQ(namesIn(f / "sub").size(), 1u);
         }},
        {"a link into the folder above",
         [](const fs::path& f) {
             fs::create_directory(f / "sub");
             write(f / "real.json", "old");
             // A relative link counts from the folder that holds it: from sub, "../real.json" is
             // the file one level up, whatever the working directory is.
             fs::create_symlink("../real.json", f / "sub" / "link");
             return (f / "sub" / "link").string();
         },
         "",
         [](const fs::path& f) {
             EXPECT_EQ(read(f / "real.json"), "new");
             EXPECT_EQ(namesIn(f / "sub").size(), 1u);
         }},
        {"a dangling link whose folder exists: the file it names is made",
         [](const fs::path& f) {
             // The link's target does not exist yet, so saving must create it and list it as a new
             // name.
             fs::create_symlink("new.json", f / "link.json");
             return (f / "link.json").string();
         },
         "",
         [](const fs::path& f) {
             EXPECT_EQ(typeOf(f / "link.json"), S_IFLNK);
             EXPECT_EQ(read(f / "new.json"), "new");
         },
         {"new.json"}},
        {"a dangling chain into another folder",
         [](const fs::path& f) {
             fs::create_directory(f / "sub");
             fs::create_symlink("sub/b", f / "a");
             // This target counts from sub, where the second link lies, and not from the folder of
             // the first link. The file must therefore appear as sub/new.json.
             fs::create_symlink("new.json", f / "sub" / "b");
             return (f / "a").string();
         },
         "", [](const fs::path& f) { EXPECT_EQ(read(f / "sub" / "new.json"), "new"); }},
        {"a dangling link into a missing folder",
         [](const fs::path& f) {
             fs::create_symlink("missing/new.json", f / "link.json");
             return (f / "link.json").string();
         },
         "No such file or directory",
         [](const fs::path& f) { EXPECT_EQ(typeOf(f / "link.json"), S_IFLNK); }},
        {"a loop of links",
         [](const fs::path& f) {
             // Each link names the other, so following them has no end and must stop with an
             // error.
             fs::create_symlink("b", f / "a");
             fs::create_symlink("a", f / "b");
             return (f / "a").string();
         },
         "Too many levels of symbolic links",
         [](const fs::path& f) { EXPECT_EQ(typeOf(f / "a"), S_IFLNK); }},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "taken");
             write(f / "taken" / "keep", "old");
             return (f / "taken").string();
         },
         "Is a directory", [](const fs::path& f) { EXPECT_EQ(read(f / "taken" / "keep"), "old"); }},
        {"a folder named with a slash",
         [](const fs::path& f) {
             fs::create_directory(f / "taken");
             // The slash at the end asks for a folder explicitly and leaves no file name after it.
             return (f / "taken").string() + "/";
         },
         "Is a directory", [](const fs::path& f) { EXPECT_EQ(typeOf(f / "taken"), S_IFDIR); }},
        {"a FIFO",
         [](const fs::path& f) {
             // A plain open for writing waits until a FIFO has a reader, and there is none here,
             // so a save that opened it that way would hang instead of being refused.
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             return (f / "pipe").string();
         },
         "not a regular file (a FIFO)",
         [](const fs::path& f) { EXPECT_EQ(typeOf(f / "pipe"), S_IFIFO); }},
        {"a link to a FIFO",
         [](const fs::path& f) {
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", f / "link.png");
             return (f / "link.png").string();
         },
         "not a regular file (a FIFO)",
         [](const fs::path& f) {
             EXPECT_EQ(typeOf(f / "pipe"), S_IFIFO);
             // The link must survive as well: putting a regular file in its place would leave the
             // FIFO intact and still be wrong.
             EXPECT_EQ(typeOf(f / "link.png"), S_IFLNK);
         }},
        {"a socket",
         [this](const fs::path& f) {
             makeSocket(f / "sock");
             return (f / "sock").string();
         },
         "not a regular file (a socket)",
         [](const fs::path& f) { EXPECT_EQ(typeOf(f / "sock"), S_IFSOCK); }},
        {"a link to /dev/null",
         [](const fs::path& f) {
             fs::create_symlink("/dev/null", f / "null.png");
             return (f / "null.png").string();
         },
         "not a regular file (a character device)",
         [](const fs::path& f) {
             EXPECT_EQ(typeOf(f / "null.png"), S_IFLNK);
             // Run as root, a save that replaced the link's target would turn the system's null
             // device into a regular file, so its type is checked too.
             EXPECT_EQ(typeOf("/dev/null"), S_IFCHR);
         }},
        {"a device node (as root)",
         [](const fs::path& f) {
             // Making a device node needs privileges. The empty name tells the loop to skip the
             // case.
             if (!isRoot()) return std::string();
             // Major 1, minor 3 is the null device on Linux.
             EXPECT_EQ(::mknod((f / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             return (f / "null").string();
         },
         "not a regular file (a character device)",
         [](const fs::path& f) { EXPECT_EQ(typeOf(f / "null"), S_IFCHR); }},
        {"a link to a pipe through /proc",
         [this](const fs::path& f) {
             // The text of such a /proc link is not a usable path, although opening it does reach
             // the pipe.
             fs::create_symlink(pipeEnd(true), f / "out.svg");
             return (f / "out.svg").string();
         },
         "not a regular file (a FIFO)",
         [](const fs::path& f) { EXPECT_EQ(typeOf(f / "out.svg"), S_IFLNK); }},
        {"a link through /proc to a file with no name",
         [this](const fs::path& f) {
             // The open descriptor keeps the file alive after its name is removed, so the /proc
             // link still opens a regular file, but there is no name left that a new file could
             // replace.
             const int fd = ::open((f / "gone").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             EXPECT_GE(fd, 0);
             descriptors_.push_back(fd);
             ::unlink((f / "gone").c_str());
             // The descriptor must still be open when the save runs, otherwise this would just be
             // a dangling link with a different error.
             fs::create_symlink("/proc/self/fd/" + std::to_string(fd), f / "link.json");
             return (f / "link.json").string();
         },
         "the link does not lead to a file by its name",
         [](const fs::path& f) { EXPECT_EQ(typeOf(f / "link.json"), S_IFLNK); }},
        {"a write-protected file (also as root)",
         [](const fs::path& f) {
             write(f / "kept.json", "old");
             // Root could write to this file in spite of its mode, so the refusal expected here
             // has to come from the permission bits and not from a failed open.
             fs::permissions(f / "kept.json", fs::perms(0444));
             return (f / "kept.json").string();
         },
         "the file is write-protected",
         [](const fs::path& f) {
             EXPECT_EQ(read(f / "kept.json"), "old");
             EXPECT_EQ(fs::status(f / "kept.json").permissions(), fs::perms(0444));
         }},
        {"a link to a write-protected file",
         [](const fs::path& f) {
             write(f / "kept.json", "old");
             fs::permissions(f / "kept.json", fs::perms(0400));
             fs::create_symlink("kept.json", f / "link.json");
             return (f / "link.json").string();
         },
         "the file is write-protected",
         [](const fs::path& f) { EXPECT_EQ(read(f / "kept.json"), "old"); }},
        {"a new name of 255 bytes",
         [&](const fs::path& f) { return (f / longName).string(); },
         "",
         [&](const fs::path& f) { EXPECT_EQ(read(f / longName), "new"); },
         {longName}},
        {"a name of 255 bytes replaced",
         [&](const fs::path& f) {
             // Unlike the case before, the name exists already, so this takes the path that
             // replaces a file and adds no name.
             write(f / longName, "old");
             return (f / longName).string();
         },
         "", [&](const fs::path& f) { EXPECT_EQ(read(f / longName), "new"); }},
        {"a name of 256 bytes", [&](const fs::path& f) { return (f / tooLongName).string(); },
         "File name too long", [](const fs::path&) {}},
        {"a path through a linked folder",
         [](const fs::path& f) {
             fs::create_directory(f / "sub");
             write(f / "sub" / "file.json", "old");
             // Here the link is a folder in the middle of the path, and the last part is a regular
             // file.
             fs::create_directory_symlink("sub", f / "linked");
             return (f / "linked" / "file.json").string();
         },
         "",
         [](const fs::path& f) {
             EXPECT_EQ(typeOf(f / "linked"), S_IFLNK);
             EXPECT_EQ(read(f / "sub" / "file.json"), "new");
             EXPECT_EQ(namesIn(f / "sub").size(), 1u);
         }},
        {"a name with a newline and bytes that are not UTF-8",
         [](const fs::path& f) { return (f / "a\nb\xFF\xFE.json").string(); },
         "",
         [](const fs::path& f) { EXPECT_EQ(read(f / "a\nb\xFF\xFE.json"), "new"); },
         {"a\nb\xFF\xFE.json"}},
        {"a folder without write permission (not as root)",
         [](const fs::path& f) {
             // Root would be allowed to write into the folder, so the expected error would not
             // come.
             if (isRoot()) return std::string();
             fs::create_directory(f / "locked");
             write(f / "locked" / "file.json", "old");
             // The file itself stays writable, but without write permission on the folder no entry
             // can be added or renamed in it. TearDown gives the permission back so that the
             // folder can be emptied.
             fs::permissions(f / "locked", fs::perms(0555));
             return (f / "locked" / "file.json").string();
         },
         "Permission denied",
         [](const fs::path& f) { EXPECT_EQ(read(f / "locked" / "file.json"), "old"); }},
        {"a link to a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "sub");
             fs::create_directory_symlink("sub", f / "link.json");
             return (f / "link.json").string();
         },
         "Is a directory",
         [](const fs::path& f) {
             EXPECT_EQ(typeOf(f / "link.json"), S_IFLNK);
             // A save that took the folder as a place to put its file would leave something in it.
             EXPECT_TRUE(namesIn(f / "sub").empty());
         }},
        {"a file named as a folder",
         [](const fs::path& f) {
             write(f / "file.json", "old");
             // The slash makes the system treat the name as a folder, which a regular file is not.
             return (f / "file.json").string() + "/";
         },
         "Not a directory", [](const fs::path& f) { EXPECT_EQ(read(f / "file.json"), "old"); }},
        {"a name of 255 bytes in two-byte letters",
         [&](const fs::path& f) { return (f / twoByteName).string(); },
         "",
         [&](const fs::path& f) { EXPECT_EQ(read(f / twoByteName), "new"); },
         {twoByteName}},
        {"a file in /proc", [](const fs::path&) { return std::string("/proc/self/status"); },
         "the file is write-protected", [](const fs::path&) {}},
        {"a missing folder", [](const fs::path& f) { return (f / "missing" / "x.json").string(); },
         "No such file or directory", [](const fs::path&) {}},
        {"a file where a folder should be",
         [](const fs::path& f) {
             // The path goes through a regular file as if it were a folder, so the lookup fails
             // before the last name is reached.
             write(f / "plain", "old");
             return (f / "plain" / "x.json").string();
         },
         "Not a directory", [](const fs::path& f) { EXPECT_EQ(read(f / "plain"), "old"); }},
    };
    // The whole table runs once for each kind of temporary file, with the same results expected
    // from both.
    for (const TemporaryFile temporary :
         {TemporaryFile::anonymousWherePossible, TemporaryFile::named}) {
        int number = 0;
        for (const SaveCase& c : cases) {
            const bool anonymous = temporary == TemporaryFile::anonymousWherePossible;
            SCOPED_TRACE(std::string(c.what) + (anonymous ? " (anonymous)" : " (named)"));
            // Each run gets a folder of its own, such as a0 and n0 for the first case, so that the
            // second round does not meet files left by the first.
            const fs::path place =
                folder_ / (std::string(anonymous ? "a" : "n").append(std::to_string(number++)));
            fs::create_directory(place);
            const std::string path = c.make(place);
            if (path.empty()) continue;  // not here
            // Taken after `make`, so that what the case laid out counts as already there and only
            // the save's own changes show.
            const std::set<std::string> before = namesIn(place);
            std::string error;
            const bool saved = writeFileAtomically(path, "new", error, temporary);
            EXPECT_EQ(error, c.error);
            // The flag and the text must agree: true exactly when no error is expected.
            EXPECT_EQ(saved, c.error.empty());
            c.check(place);
            // What was there plus what the save may add. Comparing whole sets catches lost names
            // as well as extra ones.
            std::set<std::string> expected = before;
            expected.insert(c.made.begin(), c.made.end());
            EXPECT_EQ(namesIn(place), expected);  // nothing left beside it
            // The same target as the window's export checks it first.
            std::string checked;
            // The save has gone through by now, so the check meets an existing regular file even
            // in the cases that began with a new name or a dangling link.
            if (c.error.empty()) {
                EXPECT_TRUE(checkWriteTarget(path, checked)) << checked;
            }
        }
    }
}

// A save killed halfway (here by the file size limit, which stops the
// process in the middle of the write) leaves the old file and nothing else.
TEST_F(HostilePaths, ASaveKilledHalfwayLeavesNoTemporaryFile) {
    const fs::path target = folder_ / "house.orlek.json";
    write(target, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the rest of the test and its TearDown, so the
    // folder stays for the parent to inspect.
    if (child == 0) {
        // The limit is 1 MiB and the save below writes 8 MiB, so it is crossed partway.
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // An ignored signal would be inherited from the parent, and the write would then fail with
        // an error instead of ending the process. The default action kills it.
        std::signal(SIGXFSZ, SIG_DFL);
        std::string error;
        writeFileAtomically(target.string(), std::string(8 << 20, 'x'), error);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit means the limit never took effect, and the checks below would then prove
    // nothing about a killed save.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not stopped";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(read(target), "old");
    // The dead process had no chance to clean up, so a temporary file with a name would still be
    // listed here.
    EXPECT_EQ(namesIn(folder_), std::set<std::string>{"house.orlek.json"});
}

// A full disk and a read-only file system, on small file systems of their
// own (only where this process may mount them, as root in CI).
TEST_F(HostilePaths, AFullOrReadOnlyFileSystemKeepsTheOldFile) {
    const fs::path small = folder_ / "small";
    if (!mountSmall(small, "size=64k")) GTEST_SKIP() << "cannot mount a tmpfs here";
    const fs::path target = small / "house.orlek.json";
    write(target, "old");
    for (const TemporaryFile temporary :
         {TemporaryFile::anonymousWherePossible, TemporaryFile::named}) {
        std::string error;
        // 1 MiB cannot fit into 64 KiB, so space runs out during the save, with the old file still
        // in place.
        EXPECT_FALSE(
            writeFileAtomically(target.string(), std::string(1 << 20, 'x'), error, temporary));
        EXPECT_EQ(error, "No space left on device");
        EXPECT_EQ(read(target), "old");
        // Also matters for the next round: a leftover would go on using up the little space there
        // is.
        EXPECT_EQ(namesIn(small), std::set<std::string>{"house.orlek.json"});
    }
    // Changes the existing mount, so the old file is still on it. The source and type are ignored
    // for a remount, hence the nulls. It would fail if a file there were still open for writing.
    ASSERT_EQ(::mount(nullptr, small.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // The first name replaces an existing file and the second creates one; both must give the same
    // error.
    for (const char* name : {"house.orlek.json", "new.orlek.json"}) {
        std::string error;
        EXPECT_FALSE(writeFileAtomically((small / name).string(), "new", error));
        EXPECT_EQ(error, "Read-only file system") << name;
    }
    EXPECT_EQ(read(target), "old");
}

// Root saving a user's file leaves it the user's, with its permissions.
TEST_F(HostilePaths, ReplacingKeepsTheOwnerWhereAllowed) {
    if (!isRoot()) GTEST_SKIP() << "only root can give a file away";
    const fs::path target = folder_ / "theirs.orlek.json";
    write(target, "old");
    // Ids are plain numbers to the system and need no account behind them. They differ from
    // root's, so a file newly made by this process would be told apart.
    ASSERT_EQ(::chown(target.c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target.string(), "new", error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4321u);
    // Without care the new file would belong to root and have default permissions, and its user
    // could lose access.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// One row of the read table, built like the save table: an empty name from `make` skips the row,
// and an empty `error` means that the read must succeed.
struct ReadCase {
    const char* what;
    std::function<std::string(const fs::path&)> make;  // the name to read
    std::string error;                                 // empty: read
    // Only the beginning is compared. Left empty, it matches any content.
    std::string startsWith = {};                       // what a read gives first
};

// Opening reads regular files only, never blocks and never reads past the
// limit, whatever the name leads to.
TEST_F(HostilePaths, ReadingTakesRegularFilesOnlyAndNeverBlocks) {
    // Reading a FIFO blocked forever before: end the test rather than hang.
    ::alarm(60);
    // 1 MiB, which the error text calls 1 MB. As a constant expression it can be used in lambdas
    // that capture nothing.
    constexpr std::size_t limit = 1 << 20;
    const std::vector<ReadCase> cases = {
        {"a FIFO with no writer",
         [](const fs::path& f) {
             // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             return (f / "pipe").string();
         },
         "not a regular file (a FIFO)"},
        {"a link to a FIFO",
         [](const fs::path& f) {
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", f / "house.orlek.json");
             return (f / "house.orlek.json").string();
         },
         "not a regular file (a FIFO)"},
        {"a pipe through /proc, its writer open",
         [this](const fs::path&) { return pipeEnd(false, "{}"); }, "not a regular file (a FIFO)"},
        {"a folder", [](const fs::path& f) { return f.string(); }, "Is a directory"},
        {"/dev/zero", [](const fs::path&) { return std::string("/dev/zero"); },
         "not a regular file (a character device)"},
        {"a link to /dev/urandom",
         [](const fs::path& f) {
             // This device never ends, so a read that went by its content would only stop at the
             // limit.
             fs::create_symlink("/dev/urandom", f / "random.orlek.json");
             return (f / "random.orlek.json").string();
         },
         "not a regular file (a character device)"},
        {"a socket",
         [this](const fs::path& f) {
             makeSocket(f / "sock");
             return (f / "sock").string();
         },
         "not a regular file (a socket)"},
        {"a file one byte over the limit",
         [](const fs::path& f) {
             // 1048577 bytes, the smallest size that must be refused; the case with exactly
             // 1048576 must pass.
             write(f / "big", std::string(limit + 1, ' '));
             return (f / "big").string();
         },
         "larger than 1 MB"},
        {"a sparse file far over the limit, refused unread",
         [](const fs::path& f) {
             // Creates the file empty, because resizing needs one that exists.
             std::ofstream(f / "sparse");
             // 2^40 bytes is 1 TiB in name while hardly any disk space is used. The wide type is
             // needed, as shifting a 32-bit int by 40 is undefined.
             fs::resize_file(f / "sparse", std::uintmax_t{1} << 40);
             return (f / "sparse").string();
         },
         "larger than 1 MB"},
        {"a file at the limit",
         [](const fs::path& f) {
             write(f / "full", std::string(limit, ' '));
             return (f / "full").string();
         },
         "", "    "},
        {"a /proc file that says it is empty",
         [](const fs::path&) { return std::string("/proc/self/status"); }, "", "Name:"},
        {"a link to a file",
         [](const fs::path& f) {
             write(f / "real", "{}");
             fs::create_symlink("real", f / "link");
             return (f / "link").string();
         },
         "", "{}"},
        {"a missing file", [](const fs::path& f) { return (f / "none").string(); },
         "No such file or directory"},
        {"a write-only file (not as root)",
         [](const fs::path& f) {
             if (isRoot()) return std::string();
             write(f / "secret", "{}");
             // The owner may write but not read, so opening it for reading is denied.
             fs::permissions(f / "secret", fs::perms(0200));
             return (f / "secret").string();
         },
         "Permission denied"},
    };
    int number = 0;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path place = folder_ / std::to_string(number++);
        fs::create_directory(place);
        // Most rows put something into this folder and name it; the folder case returns the folder
        // itself.
        const std::string path = c.make(place);
        if (path.empty()) continue;  // not here
        std::string content;
        std::string error;
        const bool ok = readWholeFile(path, limit, content, error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ok, c.error.empty());
        if (ok) {
            // A prefix is enough, because the rest of /proc/self/status differs from run to run.
            EXPECT_EQ(content.substr(0, c.startsWith.size()), c.startsWith);
        }
    }
    ::alarm(0);
}

}  // namespace
}  // namespace orlek
