#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/DrawingList.h"
#include "geometry/Line.h"

namespace orlek {
namespace {

std::vector<Line*> contents(const DrawingList<Line>& list) {
    return {list.begin(), list.end()};
}

TEST(DrawingList, AppendsInOrderAndRemovesInPlace) {
    DrawingList<Line> lines;
    Line* a = lines.append(std::make_unique<Line>(Point{0, 0}, Point{1, 0}));
    Line* b = lines.append(std::make_unique<Line>(Point{0, 0}, Point{2, 0}));
    Line* c = lines.append(std::make_unique<Line>(Point{0, 0}, Point{3, 0}));
    EXPECT_EQ(contents(lines), (std::vector<Line*>{a, b, c}));
    EXPECT_TRUE(lines.contains(b));
    lines.remove(b);
    EXPECT_EQ(contents(lines), (std::vector<Line*>{a, c}));
    std::unique_ptr<Line> taken = lines.take(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_FALSE(lines.contains(a));
    EXPECT_EQ(lines.take(a), nullptr);  // not here any more
    EXPECT_EQ(contents(lines), std::vector<Line*>{c});
    lines.append(std::move(taken));
    EXPECT_EQ(contents(lines), (std::vector<Line*>{c, a}));
    lines.clear();
    EXPECT_TRUE(lines.empty());
}

TEST(DrawingList, InsertsBeforeAGivenObjectOrAtTheEnd) {
    DrawingList<Line> lines;
    Line* a = lines.append(std::make_unique<Line>(Point{0, 0}, Point{1, 0}));
    Line* c = lines.append(std::make_unique<Line>(Point{0, 0}, Point{3, 0}));
    Line* b = lines.insert(c, std::make_unique<Line>(Point{0, 0}, Point{2, 0}));
    Line* d = lines.insert(nullptr, std::make_unique<Line>(Point{0, 0}, Point{4, 0}));
    Line stranger({0, 0}, {5, 0});
    Line* e = lines.insert(&stranger, std::make_unique<Line>(Point{0, 0}, Point{6, 0}));
    EXPECT_EQ(contents(lines), (std::vector<Line*>{a, b, c, d, e}));
    lines.remove(b);  // an inserted object comes out in place like any other
    EXPECT_EQ(contents(lines), (std::vector<Line*>{a, c, d, e}));
}

TEST(DrawingList, ObjectsOfAnotherListAreNotTouched) {
    DrawingList<Line> first;
    DrawingList<Line> second;
    Line* a = first.append(std::make_unique<Line>(Point{0, 0}, Point{1, 0}));
    EXPECT_FALSE(second.contains(a));
    EXPECT_EQ(second.take(a), nullptr);
    EXPECT_TRUE(first.contains(a));
}

TEST(DrawingList, RemovingWhileWalkingWithASavedNextIsSafe) {
    DrawingList<Line> lines;
    for (int i = 0; i < 6; ++i) lines.append(std::make_unique<Line>(Point{i, 0}, Point{i, 5}));
    for (auto it = lines.begin(); it != lines.end();) {
        Line* line = *it;
        ++it;
        if (line->p1().x % 2 == 0) lines.remove(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    for (Line* line : lines) EXPECT_EQ(line->p1().x % 2, 1);
}

}  // namespace
}  // namespace orlek
