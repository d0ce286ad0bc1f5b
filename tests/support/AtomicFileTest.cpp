/*
 * Checks saving a file in one step and reading one back under a size limit, against the real file
 * system. Each test gets a new empty folder, which is removed with all its contents afterwards.
 * The tests save or read inside it, then compare the returned flag, the error text, the bytes on
 * disk and the number of entries left, so a stray temporary file shows up as an extra entry.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/AtomicFile.h"

namespace orlek {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlek-atomic.XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so afterwards the pattern itself holds the
        // folder's name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(AtomicFile, WritesAndReplacesWholeFiles) {
    const fs::path target = folder_ / "out.svg";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target.string(), "first", error)) << error;
    ASSERT_TRUE(writeFileAtomically(target.string(), "second", error)) << error;
    EXPECT_EQ(read(target), "second");
    EXPECT_EQ(entries(), 1u);  // no temporary file left beside it

    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the new file must have 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(AtomicFile, FailureKeepsWhatWasThereAndLeavesNoLitter) {
    // A folder standing where the file should go cannot be replaced by it.
    const fs::path blocked = folder_ / "taken";
    fs::create_directory(blocked);
    std::ofstream(blocked / "keep") << "old";
    std::string error;
    EXPECT_FALSE(writeFileAtomically(blocked.string(), "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read(blocked / "keep"), "old");
    // Counts direct children only: the blocked folder is the one entry, and the file inside it
    // does not add to it.
    EXPECT_EQ(entries(), 1u);

    error.clear();
    EXPECT_FALSE(writeFileAtomically((folder_ / "missing" / "out.json").string(), "x", error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST_F(AtomicFile, ReplacingKeepsThePermissionsOfTheFileReplaced) {
    const fs::path target = folder_ / "house.orlek.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target.string(), "first", error)) << error;
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(target.string(), "second", error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(read(target), "second");
}

TEST_F(AtomicFile, ReadsWholeFilesUpToALimit) {
    const fs::path source = folder_ / "in.json";
    std::ofstream(source) << "0123456789";
    std::string content;
    std::string error;
    ASSERT_TRUE(readWholeFile(source.string(), 10, content, error)) << error;
    EXPECT_EQ(content, "0123456789");
    // Ten bytes pass a limit of 10 and fail a limit of 9, so the limit is inclusive.
    EXPECT_FALSE(readWholeFile(source.string(), 9, content, error));
    EXPECT_FALSE(readWholeFile((folder_ / "none").string(), 10, content, error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace orlek
