/*
 * Derives the title, the unsaved mark and the news by comparing the undo history's present place
 * with places noted earlier, so no edit has to report itself here.
 */
#include "interaction/DocumentStatus.h"

#include <utility>

namespace orlek {

DocumentStatus::DocumentStatus(const UndoHistory& history)
    : history_(history), saved_(history.place()), newsPlace_(history.place()) {}

void DocumentStatus::fileHolds(std::string path) {
    path_ = std::move(path);
    saved_ = history_.place();
    savedKnown_ = true;
}

void DocumentStatus::noFile(bool unsaved) {
    path_.clear();
    saved_ = history_.place();
    savedKnown_ = !unsaved;
}

// After noFile(true) no place counts as saved, so undoing cannot clear the mark.
bool DocumentStatus::modified() const {
    return !savedKnown_ || history_.place() != saved_;
}

std::string DocumentStatus::title() const {
    if (path_.empty()) return programTitle;
    const std::size_t slash = path_.rfind('/');
    // "dir/plan" has its slash at 3 and gives "plan".
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    return (modified() ? "*" : "") + name + " - " + programTitle;
}

void DocumentStatus::tell(std::string news) {
    news_ = std::move(news);
    newsPlace_ = history_.place();
}

std::string DocumentStatus::news() const {
    return history_.place() == newsPlace_ ? news_ : std::string();
}

}  // namespace orlek
