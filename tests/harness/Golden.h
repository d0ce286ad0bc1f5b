#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace orlek::test {

// Golden files live under tests/data, in a folder named after the source
// folder whose output they hold (tests/data/stroke/l_shape.trace). When a
// comparison fails, the actual output is written beside the golden as
// NAME.actual, so that `diff -u NAME NAME.actual` shows what changed; when it
// passes, a stale NAME.actual goes.

inline std::string goldenPath(const std::string& name) {
    return std::string(ORLEK_TEST_DATA_DIR) + "/" + name;
}

namespace detail {

inline ::testing::AssertionResult compareWithGolden(const std::string& name, bool readable,
                                                    bool same, const std::string& actual) {
    const std::string actualPath = goldenPath(name) + ".actual";
    if (readable && same) {
        std::remove(actualPath.c_str());
        return ::testing::AssertionSuccess();
    }
    std::ofstream(actualPath, std::ios::binary) << actual;
    if (!readable) {
        return ::testing::AssertionFailure()
               << "golden " << goldenPath(name) << " is missing or empty; the output is in "
               << actualPath;
    }
    return ::testing::AssertionFailure()
           << "differs from golden: diff -u " << goldenPath(name) << " " << actualPath;
}

}  // namespace detail

// The golden's bytes, or nothing when it cannot be read.
inline std::string goldenText(const std::string& name, bool* readable = nullptr) {
    std::ifstream in(goldenPath(name), std::ios::binary);
    if (readable) *readable = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The golden's lines without their line ends.
inline std::vector<std::string> goldenLines(const std::string& name, bool* readable = nullptr) {
    std::ifstream in(goldenPath(name));
    if (readable) *readable = static_cast<bool>(in);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ACTUAL is byte for byte the golden file NAME (a path under tests/data).
inline ::testing::AssertionResult matchesGolden(const std::string& name,
                                                const std::string& actual) {
    bool readable = false;
    const std::string expected = goldenText(name, &readable);
    return detail::compareWithGolden(name, readable, expected == actual, actual);
}

// ACTUAL is line for line the golden file NAME; an empty or missing golden
// never matches.
inline ::testing::AssertionResult matchesGoldenLines(const std::string& name,
                                                     const std::vector<std::string>& actual) {
    bool readable = false;
    const std::vector<std::string> expected = goldenLines(name, &readable);
    std::string text;
    for (const std::string& line : actual) text += line + "\n";
    return detail::compareWithGolden(name, readable && !expected.empty(), expected == actual, text);
}

}  // namespace orlek::test
