#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "replay/ReplayTool.h"
#include "support/Trace.h"

namespace orlek {
namespace {

// The tool sends the trace to standard output while it plays, then leaves
// whatever sink was installed before it in place.
TEST(ReplayTool, PutsBackThePreviousTraceSink) {
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / "orlek-replay-tool-test.orlek";
    std::ofstream(script) << "press R 10 10\nrelease R 10 10\n";
    TraceCapture capture;
    const std::string path = script.string();
    const char* argv[] = {"orlek-replay", path.c_str()};
    testing::internal::CaptureStdout();
    const int status = runReplayTool(2, argv);
    const std::string printed = testing::internal::GetCapturedStdout();
    std::filesystem::remove(script);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed, "desni klik\n");
    trace() << "after the tool";
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"after the tool"});
}

}  // namespace
}  // namespace orlek
