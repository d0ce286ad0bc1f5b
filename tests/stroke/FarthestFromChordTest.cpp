// The hull tree against a walk over every point, on random point sets (with
// repeated points, whole columns and rows, coordinates at the ends of the
// int32 range) and random chords and ranges: the same first farthest position.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "stroke/FarthestFromChord.h"

namespace orlek {
namespace {

Int128 absoluteValue(const Point& p, std::int64_t a, std::int64_t b, Int128 c) {
    const Int128 v = Int128{a} * p.x + Int128{b} * p.y + c;
    return v < 0 ? -v : v;
}

// The split test's own scan: strictly larger, so of equal maxima the first.
std::size_t walkedFarthest(const std::vector<Point>& points, std::size_t from, std::size_t to,
                           std::int64_t a, std::int64_t b, Int128 c) {
    Int128 largest = 0;
    std::size_t farthest = from;
    for (std::size_t i = from; i < to; ++i) {
        const Int128 v = absoluteValue(points[i], a, b, c);
        if (v > largest) {
            largest = v;
            farthest = i;
        }
    }
    return farthest;
}

enum class Cloud { walk, box, line, extreme };

std::vector<Point> cloud(Cloud kind, std::size_t count, std::mt19937& random) {
    std::vector<Point> points;
    switch (kind) {
        case Cloud::walk: {  // an 8-connected path that doubles back
            std::uniform_int_distribution<int> step(-1, 1);
            Point p{0, 0};
            for (std::size_t i = 0; i < count; ++i) {
                points.push_back(p);
                p = {p.x + step(random), p.y + step(random)};
            }
            break;
        }
        case Cloud::box: {  // few distinct values: many ties, columns, rows
            std::uniform_int_distribution<std::int32_t> coordinate(-3, 3);
            for (std::size_t i = 0; i < count; ++i) {
                points.push_back({coordinate(random), coordinate(random)});
            }
            break;
        }
        case Cloud::line: {  // a digital straight line, as a stroke draws it
            const std::int32_t rise = std::uniform_int_distribution<std::int32_t>(-9, 9)(random);
            for (std::size_t i = 0; i < count; ++i) {
                const auto x = static_cast<std::int32_t>(i);
                points.push_back({x, x * rise / 7});
            }
            break;
        }
        case Cloud::extreme: {
            const std::int32_t low = std::numeric_limits<std::int32_t>::min();
            const std::int32_t high = std::numeric_limits<std::int32_t>::max();
            std::uniform_int_distribution<std::int32_t> coordinate(low, high);
            std::uniform_int_distribution<int> corner(0, 3);
            for (std::size_t i = 0; i < count; ++i) {
                if (corner(random) == 0) {
                    points.push_back(
                        {corner(random) < 2 ? low : high, corner(random) < 2 ? low : high});
                } else {
                    points.push_back({coordinate(random), coordinate(random)});
                }
            }
            break;
        }
    }
    return points;
}

TEST(FarthestFromChord, FindsTheFirstFarthestPointAsAWalkDoes) {
    std::mt19937 random(16);
    const Cloud kinds[] = {Cloud::walk, Cloud::box, Cloud::line, Cloud::extreme};
    int questions = 0;
    for (int round = 0; round < 120; ++round) {
        const Cloud kind = kinds[round % 4];
        const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 1500)(random);
        const std::vector<Point> points = cloud(kind, count, random);
        const FarthestFromChord hulls(points);
        std::uniform_int_distribution<std::size_t> position(0, count - 1);
        for (int q = 0; q < 60; ++q) {
            std::size_t from = position(random);
            std::size_t to = position(random) + 1;
            if (from > to) std::swap(from, to);
            // Chords through two of the points, as the split test draws them,
            // and now and then a chord of its own.
            const Point start = points[from];
            const Point end = points[position(random)];
            std::int64_t a = std::int64_t{end.y} - start.y;
            std::int64_t b = std::int64_t{start.x} - end.x;
            Int128 c = -(Int128{a} * start.x + Int128{b} * start.y);
            if (q % 7 == 0) {
                std::uniform_int_distribution<std::int64_t> coefficient(-5, 5);
                a = coefficient(random);
                b = coefficient(random);
                c = coefficient(random);
            }
            ASSERT_EQ(hulls.farthest(from, to, a, b, c), walkedFarthest(points, from, to, a, b, c))
                << "round " << round << " range " << from << ".." << to << " chord " << a << ","
                << b;
            ++questions;
        }
    }
    EXPECT_EQ(questions, 120 * 60);
}

TEST(FarthestFromChord, AnEmptyRangeOrAllPointsOnTheChordGiveTheStart) {
    const std::vector<Point> points{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    const FarthestFromChord hulls(points);
    EXPECT_EQ(hulls.farthest(2, 2, 1, -1, 0), 2u);
    EXPECT_EQ(hulls.farthest(0, 4, 1, -1, 0), 0u);
    EXPECT_EQ(hulls.farthest(1, 4, 0, 1, -1), 3u);  // y = 1: (2,2) and (3,3) lie 1 and 2 off
    const std::vector<Point> none;
    EXPECT_EQ(FarthestFromChord(none).farthest(0, 0, 1, 1, 0), 0u);
}

}  // namespace
}  // namespace orlek
