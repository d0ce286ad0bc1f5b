#pragma once

#include <string>
#include <string_view>

#include "geometry/DrawingList.h"
#include "geometry/Line.h"

namespace orlek {

// The first selected line in drawing order, or nullptr.
Line* firstSelectedLine(const DrawingList<Line>& lines);

// What the Enter line text dialog needs, without the toolkit: the line it
// edits and where accepted text goes. Made when the command arrives and
// dropped with the dialog; the modal dialog keeps the drawing unchanged
// meanwhile.
class LineTextEditing {
  public:
    explicit LineTextEditing(const DrawingList<Line>& lines);

    // False when no line is selected (a right double click may have deleted
    // it while the command stayed enabled): the command then does nothing.
    bool hasLine() const { return line_ != nullptr; }
    Line* line() const { return line_; }
    // The text the dialog starts with: the line's current label.
    std::string initialText() const;
    // Stores accepted text as the label, cut to 299 bytes at a character
    // boundary. Nothing happens without a line.
    void accept(std::string_view text);

  private:
    Line* line_;
};

}  // namespace orlek
