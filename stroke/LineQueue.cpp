/*
 * Moves ownership of lines in at the back and out at the front.
 */
#include "stroke/LineQueue.h"

#include <utility>

namespace orlek {

void LineQueue::push(std::unique_ptr<Line> line) {
    if (line) lines_.push_back(std::move(line));
}

std::unique_ptr<Line> LineQueue::pop() {
    if (lines_.empty()) return nullptr;
    std::unique_ptr<Line> line = std::move(lines_.front());
    // The slot is null after the move, so no line is destroyed.
    lines_.pop_front();
    return line;
}

}  // namespace orlek
