/*
 * Checks that the queue returns lines in the order pushed, gives null when empty, and hands back
 * the same object it was given.
 */
#include "stroke/LineQueue.h"

#include <gtest/gtest.h>

namespace orlek {
namespace {

TEST(LineQueue, HandsLinesOutFirstInFirstOut) {
    LineQueue queue;
    EXPECT_EQ(queue.pop(), nullptr);
    for (int i = 0; i < 3; ++i) queue.push(std::make_unique<Line>(Point{i, 0}, Point{i, 1}));
    EXPECT_EQ(queue.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::unique_ptr<Line> line = queue.pop();
        ASSERT_NE(line, nullptr);
        // The extra parentheses keep the macro from splitting the braces at their comma.
        EXPECT_EQ(line->p1(), (Point{i, 0}));
    }
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.pop(), nullptr);
}

TEST(LineQueue, PassesOwnershipOfTheVeryLinePushed) {
    LineQueue queue;
    auto line = std::make_unique<Line>(Point{1, 2}, Point{3, 4});
    // Taken before the move, which leaves the unique_ptr null; comparing addresses then rules out
    // a copy.
    const Line* pushed = line.get();
    queue.push(std::move(line));
    queue.push(nullptr);  // ignored: a null from pop must mean "empty"
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.pop().get(), pushed);
    EXPECT_EQ(queue.pop(), nullptr);
}

}  // namespace
}  // namespace orlek
