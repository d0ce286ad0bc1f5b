// How much drawing one fuzz input may do, shared by the fuzzers that drive
// the controller. What costs is lines, not pixels: the lines of one stroke
// are related pairwise (a hundred lines make thousands of relations, each
// placed and checked), and every new line is weighed against the drawing.
// A piece is at least 5 pixels long and, at split tolerance t (a mean
// distance from the chord), a zigzag needs legs of about 2t pixels before
// its corners count, so a stroke of linesPerStroke * max(5, 2t) pixels
// gives at most about linesPerStroke lines. ORLEK_FUZZ_LONG_STROKES lifts
// the bounds to those of a run that looks at long strokes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace orlek::fuzz {

struct StrokeBudget {
    std::uint64_t linesPerStroke = 8;
    std::uint64_t inputPixels = 400;
    bool longStrokes = false;

    static StrokeBudget fromEnvironment() {
        StrokeBudget budget;
        if (std::getenv("ORLEK_FUZZ_LONG_STROKES") != nullptr) {
            budget.linesPerStroke = 400;
            budget.inputPixels = 20000;
            budget.longStrokes = true;
        }
        return budget;
    }

    // Pixels one stroke may cover when it is cut at this split tolerance.
    std::uint64_t strokePixels(float splitTolerance) const {
        if (longStrokes) return 2000;
        const double perLine = std::max(5.0, 2.0 * std::ceil(std::max(0.0f, splitTolerance)));
        return linesPerStroke * static_cast<std::uint64_t>(perLine);
    }

    // Whether a stroke of strokeRun pixels may be drawn, by an input that
    // drew inputRun pixels in all.
    bool allows(std::uint64_t strokeRun, std::uint64_t inputRun, float splitTolerance) const {
        return strokeRun <= strokePixels(splitTolerance) && inputRun <= inputPixels;
    }

    // The stroke under way is cut at the tolerance in force at its release:
    // one lowered mid-stroke is raised, in the sliders' whole steps, until
    // the stroke's pixels fit again.
    void fitSplit(float& splitTolerance, std::uint64_t strokeRun) const {
        for (int step = 0;
             step <= 10 && splitTolerance < 10.0f && strokePixels(splitTolerance) < strokeRun;
             ++step) {
            splitTolerance = std::floor(splitTolerance) + 1.0f;
        }
    }
};

}  // namespace orlek::fuzz
