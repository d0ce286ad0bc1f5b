/*
 * Checks how trace statements become lines and where those lines go. Each statement yields one
 * line, even a bare trace() with nothing streamed. A TraceCapture collects lines while it is in
 * scope, and with none active they reach standard output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/Trace.h"

namespace orlek {
namespace {

// Six significant digits are kept, so 45.000038009906 prints as 45.
TEST(Trace, FormatsIntegersAndRealsLikeTheDefaultStream) {
    TraceCapture capture;
    trace() << "Angle: " << 45.000038009906;
    trace() << "Angle: " << 90.0;
    trace() << "y=" << 0.0f << "*x"
            << "+" << -3.25f;
    trace() << "stevilo novih objektov: " << 3;
    trace();
    trace() << "T: " << -4 << "," << 2;
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"Angle: 45", "Angle: 90", "y=0*x+-3.25",
                                        "stevilo novih objektov: 3", "", "T: -4,2"}));
    EXPECT_EQ(capture.text(),
              "Angle: 45\nAngle: 90\ny=0*x+-3.25\nstevilo novih objektov: 3\n\nT: -4,2\n");
}

// Inner scopes must end before the outer capture receives lines again; "inner" and "dropped" never
// reach it.
TEST(Trace, CapturesNestAndRestore) {
    TraceCapture outer;
    {
        TraceCapture inner;
        trace() << "inner";
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    {
        TraceSilencer silent;
        trace() << "dropped";
    }
    trace() << "outer";
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"outer"});
}

// No TraceCapture may be alive here, or standard output would stay empty.
TEST(Trace, DefaultSinkWritesLinesToStandardOutput) {
    testing::internal::CaptureStdout();
    trace() << "desni klik";
    trace() << "Kot " << 90.1432;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "desni klik\nKot 90.1432\n");
}

}  // namespace
}  // namespace orlek
