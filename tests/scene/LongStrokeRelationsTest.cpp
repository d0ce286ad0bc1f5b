// A stroke of more than 256 lines relates its own lines only where they
// touch; up to 256 lines every pair is related as before.
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "scene/StrokeContacts.h"
#include "tests/harness/SceneFixture.h"

namespace orlek::test {
namespace {

using Segments = std::vector<std::pair<Point, Point>>;
using PairKinds = std::map<std::pair<std::size_t, std::size_t>, std::vector<ConstraintKind>>;

// A closed polygon of `count` edges of about 20 pixels, drawn as one stroke:
// nearly every pair of edges has similar lengths, opposite edges are parallel,
// and only neighbours (and the last with the first) touch.
Segments polygon(std::size_t count, Point centre) {
    const double radius = 20.0 * static_cast<double>(count) / (2.0 * std::numbers::pi);
    std::vector<Point> corners;
    for (std::size_t i = 0; i < count; ++i) {
        const double a =
            2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
        corners.push_back(
            {centre.x + static_cast<std::int32_t>(std::lround(radius * std::cos(a))),
             centre.y + static_cast<std::int32_t>(std::lround(radius * std::sin(a)))});
    }
    Segments segments;
    for (std::size_t i = 0; i < count; ++i)
        segments.push_back({corners[i], corners[(i + 1) % count]});
    return segments;
}

class LongStrokeTest : public SceneTest {
  protected:
    // The kinds the pair tests among one stroke's lines give each related pair
    // (positions in the stroke), from unbeautified copies of the lines.
    PairKinds expectedAmong(const Segments& segments, bool onlyTouching) {
        std::vector<std::unique_ptr<Line>> owned;
        std::vector<Line*> copies;
        for (const auto& [a, b] : segments) {
            owned.push_back(std::make_unique<Line>(a, b));
            copies.push_back(owned.back().get());
        }
        const auto touching = laterTouchingLines(copies, jointTolerance);
        PairKinds expected;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            for (std::size_t j = i + 1; j < copies.size(); ++j) {
                const bool touches = std::binary_search(touching[i].begin(), touching[i].end(), j);
                if (onlyTouching && !touches) continue;
                std::vector<ConstraintKind> kinds;
                if (findConnection(*copies[i], *copies[j], jointTolerance) > 0)
                    kinds.push_back(ConstraintKind::connection);
                if (looksParallel(*copies[i], *copies[j], parallelTolerance, drawing))
                    kinds.push_back(ConstraintKind::parallel);
                if (similarLength(*copies[i], *copies[j], strokeEqualLengthTolerance))
                    kinds.push_back(ConstraintKind::equalLength);
                if (!kinds.empty()) expected[{i, j}] = kinds;
            }
        }
        return expected;
    }

    // The two-line constraints of the drawing by the positions of their lines.
    PairKinds relatedPairs(const std::vector<Line*>& made) const {
        std::map<const Line*, std::size_t> position;
        for (std::size_t i = 0; i < made.size(); ++i) position[made[i]] = i;
        PairKinds pairs;
        for (const Constraint* c : constraints) {
            if (c->lineB() == nullptr) continue;
            const auto a = position.find(c->lineA());
            const auto b = position.find(c->lineB());
            if (a == position.end() || b == position.end()) continue;
            pairs[{a->second, b->second}].push_back(c->kind());
        }
        return pairs;
    }
};

struct LimitCase {
    std::size_t lines;
    bool onlyTouching;
};

class LongStrokeLimitTest : public LongStrokeTest,
                            public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LongStrokeLimitTest, RelatesEveryPairUpTo256LinesAndOnlyTouchingOnesBeyond) {
    const Segments segments = polygon(GetParam().lines, {3000, 3000});
    const PairKinds expected = expectedAmong(segments, GetParam().onlyTouching);
    const auto made = stroke(segments);
    ASSERT_EQ(made.size(), GetParam().lines);
    EXPECT_EQ(relatedPairs(made), expected);
    // The stroke closes on itself: its last line touches its first.
    EXPECT_TRUE(expected.count({0, GetParam().lines - 1}));
    if (!GetParam().onlyTouching) {
        // Far edges of the same length are related too, as always.
        EXPECT_TRUE(expected.count({0, GetParam().lines / 2}));
    }
    expectAtRest();
}

INSTANTIATE_TEST_SUITE_P(Limit, LongStrokeLimitTest,
                         ::testing::Values(LimitCase{256, false}, LimitCase{257, true},
                                           LimitCase{400, true}));

TEST_F(LongStrokeTest, ALongStrokeStartingOnAFigureMeetsTheFigureWholeButItselfOnlyWhereItTouches) {
    Segments segments = polygon(300, {3000, 3000});
    // The post ends where the stroke starts.
    const Point start = segments.front().first;
    Line* post = existing({start.x, start.y - 20}, {start.x, start.y - 2});
    const PairKinds among = expectedAmong(segments, true);
    const auto made = stroke(segments);

    std::size_t withPost = 0;
    for (const Constraint* c : post->constraints()) {
        EXPECT_EQ(c->lineA(), post);
        ++withPost;
    }
    // A connection with the first line, and an equal length with every line
    // within 20 pixels of its 18: the figure is compared with the whole stroke.
    std::size_t similar = 0;
    for (const Line* line : made) similar += std::fabs(line->length() - 18.0) < 20.0;
    EXPECT_GE(withPost, similar + 1);
    EXPECT_GT(similar, 250u);

    // Among the stroke's own lines, only touching pairs carry constraints.
    for (const auto& [pair, kinds] : relatedPairs(made)) {
        EXPECT_TRUE(among.count(pair)) << pair.first << "-" << pair.second;
    }
    expectAtRest();
}

}  // namespace
}  // namespace orlek::test
