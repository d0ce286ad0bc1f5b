// Lines may be dragged anywhere in the 32-bit range (drags saturate there);
// drawing them there must neither overflow nor wrap round to the far side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "geometry/ConnectionConstraint.h"
#include "geometry/Line.h"
#include "graphics/RecordingPainter.h"

namespace orlek {
namespace {

using ::testing::Contains;

constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

TEST(ExtremeCoordinates, GrabSquaresAndMarkersStopAtTheEdgeOfTheRange) {
    Line a(Point{lowest, lowest}, Point{highest, highest});
    Line b(Point{highest, highest}, Point{0, 0});
    a.setSelected(true);
    ConnectionConstraint joint(&a, &b, 1);  // at a's endpoint 1, the lowest corner
    RecordingPainter painter;
    a.draw(painter);
    joint.draw(painter);
    EXPECT_THAT(painter.calls(), Contains("rect -2147483648,-2147483648 6x6"));
    EXPECT_THAT(painter.calls(), Contains("rect 2147483644,2147483644 6x6"));
    EXPECT_THAT(painter.calls(), Contains("arc -2147483648,-2147483648 16x16 0 23040"));
}

}  // namespace
}  // namespace orlek
