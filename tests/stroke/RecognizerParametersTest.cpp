#include <gtest/gtest.h>

#include "stroke/RecognizerParameters.h"

namespace orlek {
namespace {

TEST(RecognizerParameters, StartWithTheSevenDefaults) {
    const RecognizerParameters p;
    const float values[] = {p.connectionTolerance, p.reserved1,      p.angleTolerance, p.reserved3,
                            p.straightTolerance,   p.splitTolerance, p.mergeTolerance};
    const float expected[] = {20, 20, 20, 20, 4, 6, 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(values[i], expected[i]) << "position " << i;
    // Seven floats in this order: the tuner binds to their addresses.
    static_assert(sizeof(RecognizerParameters) == 7 * sizeof(float));
}

}  // namespace
}  // namespace orlek
