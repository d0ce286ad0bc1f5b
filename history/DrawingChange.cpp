/*
 * Sizes an undo step, counting id lists by reserved capacity, not length.
 */
#include "history/DrawingChange.h"

namespace orlek {

std::size_t DrawingChange::memoryBytes() const {
    return sizeof(DrawingChange) + edit.memoryBytes() +
           (selectedBefore.capacity() + selectedAfter.capacity()) * sizeof(std::int32_t);
}

}  // namespace orlek
