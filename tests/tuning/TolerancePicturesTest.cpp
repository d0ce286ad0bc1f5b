#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/RecordingPainter.h"
#include "tuning/TolerancePictures.h"

namespace orlek {
namespace {

using Calls = std::vector<std::string>;

// An odd canvas, so that the halves truncate: centre (100, 75).
constexpr int w = 201;
constexpr int h = 151;

struct PictureCase {
    float tolerance;
    Calls expected;
};

TEST(ConnectionPicture, DrawsTwoLinesAndTheCircleOfTheTolerance) {
    const PictureCase cases[] = {
        // Defaults: a circle of radius 20 round the first line's upper end.
        {20.0f,
         {"fg 255,255,255", "fill 0,0 201x151", "fg 0,0,0", "width 2", "line 5,146 100,75",
          "line 120,75 216,146", "fg 255,0,0", "width 1", "arc 80,55 40x40 0 23040"}},
        // At 0 the second line starts where the first ends and the circle is a point.
        {0.0f,
         {"fg 255,255,255", "fill 0,0 201x151", "fg 0,0,0", "width 2", "line 5,146 100,75",
          "line 100,75 196,146", "fg 255,0,0", "width 1", "arc 100,75 0x0 0 23040"}},
        {50.0f,
         {"fg 255,255,255", "fill 0,0 201x151", "fg 0,0,0", "width 2", "line 5,146 100,75",
          "line 150,75 246,146", "fg 255,0,0", "width 1", "arc 50,25 100x100 0 23040"}},
        // A tolerance between whole pixels is truncated.
        {7.9f,
         {"fg 255,255,255", "fill 0,0 201x151", "fg 0,0,0", "width 2", "line 5,146 100,75",
          "line 107,75 203,146", "fg 255,0,0", "width 1", "arc 93,68 14x14 0 23040"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tolerance);
        RecordingPainter painter;
        drawConnectionPicture(painter, w, h, c.tolerance);
        EXPECT_EQ(painter.calls(), c.expected);
    }
}

TEST(AnglePicture, DrawsTheConeOfTheToleranceAroundTheVertical) {
    const PictureCase cases[] = {
        {20.0f,
         {"fg 255,255,255", "fill 0,0 201x151", "fg 255,0,0", "width 1", "line 80,0 120,151",
          "line 120,0 80,151", "fg 0,0,0", "width 2", "line 100,0 100,151"}},
        // At 0 both red lines lie under the black vertical.
        {0.0f,
         {"fg 255,255,255", "fill 0,0 201x151", "fg 255,0,0", "width 1", "line 100,0 100,151",
          "line 100,0 100,151", "fg 0,0,0", "width 2", "line 100,0 100,151"}},
        {50.0f,
         {"fg 255,255,255", "fill 0,0 201x151", "fg 255,0,0", "width 1", "line 50,0 150,151",
          "line 150,0 50,151", "fg 0,0,0", "width 2", "line 100,0 100,151"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tolerance);
        RecordingPainter painter;
        drawAnglePicture(painter, w, h, c.tolerance);
        EXPECT_EQ(painter.calls(), c.expected);
    }
}

}  // namespace
}  // namespace orlek
