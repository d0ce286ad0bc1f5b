#pragma once

#include <cstddef>
#include <cstdint>

namespace orlek {

// What one stroke may cost, so that no slip of the hand can freeze the
// window for seconds or exhaust memory. A stroke past a bound is not kept:
// the drawing stays as it was and the user is told. Strokes a person draws
// at the default tolerances stay far inside every bound (a scribble over a
// whole screen is a few tens of thousands of pixels and lines in the
// hundreds); see bench/stroke_scripts.py for the strokes that reach them.
struct StrokeLimits {
    // Pixels the pointer passes over (the stroke's points, repeats kept).
    // The segmenter's work and memory grow with them.
    std::uint32_t maxPixels = 200000;
    // Lines the segmenter may cut one stroke into.
    std::size_t maxLines = 5000;
    // Constraints recognition may record for one stroke; each costs its
    // placing, checking and beautifying.
    std::size_t maxRelations = 60000;
};

}  // namespace orlek
