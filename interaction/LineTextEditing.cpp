/*
 * Looks up the selected line once, at construction; reading and storing its label then go through
 * that kept pointer, even if the selection changes later.
 */
#include "interaction/LineTextEditing.h"

namespace orlek {

Line* firstSelectedLine(const DrawingList<Line>& lines) {
    for (Line* line : lines) {
        if (line->isSelected()) return line;
    }
    return nullptr;
}

LineTextEditing::LineTextEditing(const DrawingList<Line>& lines)
    : line_(firstSelectedLine(lines)) {}

std::string LineTextEditing::initialText() const {
    return line_ ? line_->label() : std::string();
}

void LineTextEditing::accept(std::string_view text) {
    if (line_) line_->setLabel(text);
}

}  // namespace orlek
