#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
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

// The order keys must grow front to back whatever the insertions did, and
// the list must hold what a plain vector says it holds.
void expectOrdered(const DrawingList<Line>& lines, const std::vector<Line*>& model) {
    ASSERT_EQ(contents(lines), model);
    for (std::size_t i = 1; i < model.size(); ++i) {
        ASSERT_LT(model[i - 1]->orderKey(), model[i]->orderKey()) << "at " << i;
    }
}

std::unique_ptr<Line> newLine(int i) {
    return std::make_unique<Line>(Point{i, 0}, Point{i, 5});
}

// Runs put back before one object (as undo does) halve the same gap again
// and again; the keys must stay in order at every spot of the list.
TEST(DrawingList, OrderKeysStayInOrderUnderCrowdedInsertions) {
    struct Case {
        const char* name;
        int before;  // objects already there
        int crowd;   // inserted one after the other at one spot
        int spot;    // index of the object they go before; -1 for the front
    };
    const Case cases[] = {
        {"middle of a long list", 2000, 3000, 1000},
        {"front of the list", 500, 3000, -1},
        {"before the last object", 500, 3000, 499},
        {"into an empty list's only object", 1, 3000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingList<Line> lines;
        std::vector<Line*> model;
        for (int i = 0; i < c.before; ++i) model.push_back(lines.append(newLine(i)));
        Line* next = c.spot < 0 ? model.front() : model[static_cast<std::size_t>(c.spot)];
        for (int i = 0; i < c.crowd; ++i) {
            // At the front, each new object goes before the one just put.
            Line* put = lines.insert(next, newLine(c.before + i));
            const auto at = std::find(model.begin(), model.end(), next);
            model.insert(at, put);
            if (c.spot < 0) next = put;
        }
        expectOrdered(lines, model);
    }
}

// Random sessions: insertions anywhere (mostly next to the last one, as
// undo's runs are), removals, and objects taken out and put back with their
// old keys still set.
TEST(DrawingList, OrderKeysStayInOrderOverRandomSessions) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        DrawingList<Line> lines;
        std::vector<Line*> model;
        std::vector<std::unique_ptr<Line>> taken;
        std::size_t spot = 0;
        for (int step = 0; step < 4000; ++step) {
            const unsigned roll = random() % 10;
            if (roll < 6 || model.empty()) {
                if (random() % 8 == 0 || spot > model.size()) spot = random() % (model.size() + 1);
                Line* before = spot < model.size() ? model[spot] : nullptr;
                std::unique_ptr<Line> line;
                if (!taken.empty() && random() % 3 == 0) {
                    line = std::move(taken.back());
                    taken.pop_back();
                } else {
                    line = newLine(step);
                }
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(spot),
                             lines.insert(before, std::move(line)));
                ++spot;  // the next one goes after it, before the same object
            } else {
                const std::size_t victim = random() % model.size();
                if (roll < 8) {
                    taken.push_back(lines.take(model[victim]));
                } else {
                    lines.remove(model[victim]);
                }
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(victim));
            }
            if (step % 97 == 0) expectOrdered(lines, model);
        }
        expectOrdered(lines, model);
    }
}

}  // namespace
}  // namespace orlek
