/*
 * Saves and loads a drawing by path among real files in a fresh temporary folder: a link, a FIFO,
 * a write-protected file and one with bytes after the document. Both functions return a message
 * that is empty on success, so each outcome is compared as text.
 */
#include "document/DocumentFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/DocumentFormat.h"

namespace orlek {
namespace {

namespace fs = std::filesystem;

// What the window shows after "Cannot open NAME: " and "Cannot save NAME: "
// for files that are not drawings it may read or replace; a drawing saved
// through a link is read back through it.
TEST(DocumentFile, SavesAndOpensThroughLinksAndSaysWhyItWillNot) {
    std::string pattern = (fs::temp_directory_path() / "orlek-document-file.XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's in place, so the folder is taken from the
    // string only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    Document document;
    document.canvasWidth = 320;
    document.canvasHeight = 200;
    document.drawing.lines.push_back({1, {10, 10}, {90, 10}, {0, 0, 0}, 1, "top", false});
    document.drawing.serialCounter = 1;

    std::ofstream(folder / "real.orlek.json") << "{}";
    fs::create_symlink("real.orlek.json", folder / "link.orlek.json");
    ASSERT_EQ(saveDocumentFile((folder / "link.orlek.json").string(), document), "");
    // Saving by renaming a new file over the given name would have replaced the link with a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(folder / "link.orlek.json"));
    Document read;
    ASSERT_EQ(loadDocumentFile((folder / "real.orlek.json").string(), read), "");
    EXPECT_EQ(read, document);

    ASSERT_EQ(::mkfifo((folder / "pipe.orlek.json").c_str(), 0644), 0);
    std::ofstream(folder / "kept.orlek.json") << "KEEP";
    fs::permissions(folder / "kept.orlek.json", fs::perms(0444));
    // The NUL is streamed as a char; inside the literal it would end the text.
    std::ofstream(folder / "nul.orlek.json") << writeDocument(document) << '\0' << "{}";
    const struct {
        const char* name;
        std::string opening;
        std::string saving;
    } cases[] = {
        {"pipe.orlek.json", "not a regular file (a FIFO)", "not a regular file (a FIFO)"},
        {"kept.orlek.json",
         "not valid JSON: line 1, column 1: syntax error while parsing value - "
         "invalid literal; last read: 'K'",
         "the file is write-protected"},
        {"nul.orlek.json",
         "not valid JSON: line 13, column 1: a NUL byte after the document; expected end of input",
         ""},
    };
    ::alarm(60);  // opening a FIFO blocked forever before: end rather than hang
    // Loading comes before saving in each row, because the save into nul.orlek.json succeeds and
    // replaces the text whose refusal is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document untouched;
        EXPECT_EQ(loadDocumentFile((folder / c.name).string(), untouched), c.opening);
        EXPECT_EQ(untouched, Document());
        EXPECT_EQ(saveDocumentFile((folder / c.name).string(), document), c.saving);
    }
    ::alarm(0);
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.orlek.json"));
    std::ifstream kept(folder / "kept.orlek.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "KEEP");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace orlek
