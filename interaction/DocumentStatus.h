#pragma once

#include <cstddef>
#include <string>

#include "history/UndoHistory.h"

namespace orlek {

// What the window says about its drawing: the title, with the file's name and
// a mark for unsaved changes, and the news of the status bar, which lasts only
// while it describes the present.
//
// Where the drawing was last opened or saved is a place in its undo history:
// the drawing has unsaved changes whenever the history stands anywhere else,
// so undoing back to a save makes it clean again. The history it reads must
// outlive it.
class DocumentStatus {
  public:
    static constexpr const char* programTitle = "Orlek - Linemender";

    explicit DocumentStatus(const UndoHistory& history);

    // The drawing now is what the file at `path` holds (after an open or a
    // save; the history must have been reset or recorded first).
    void fileHolds(std::string path);
    // The drawing now is one no file holds (a new or recovered drawing): it has
    // unsaved changes when `unsaved`.
    void noFile(bool unsaved);
    // True when the drawing differs from what was last opened or saved, or
    // when it was never saved and holds recovered work.
    bool modified() const;

    // "Orlek - Linemender" without a file; otherwise the file's name first,
    // marked with a star while there are unsaved changes.
    std::string title() const;
    // Where the drawing was last opened from or saved to; empty before.
    const std::string& path() const { return path_; }

    // News for the status bar; it goes stale once the drawing changes.
    void tell(std::string news);
    // The news while the drawing is as it was when it was told; empty after.
    std::string news() const;

  private:
    const UndoHistory& history_;
    std::string path_;
    std::size_t saved_;  // the history's place when last opened or saved
    bool savedKnown_ = true;
    std::string news_;
    std::size_t newsPlace_;
};

}  // namespace orlek
