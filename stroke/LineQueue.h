#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "geometry/Line.h"

namespace orlek {

// First in, first out store of the lines a segmenter made and nobody has
// taken yet. The queue owns what it holds; pop hands ownership on.
class LineQueue {
  public:
    // Appends at the end. A null line is ignored, so pop's null always
    // means "empty".
    void push(std::unique_ptr<Line> line);
    // The oldest line, or nullptr when the queue is empty.
    std::unique_ptr<Line> pop();

    bool empty() const { return lines_.empty(); }
    std::size_t size() const { return lines_.size(); }

  private:
    std::deque<std::unique_ptr<Line>> lines_;
};

}  // namespace orlek
