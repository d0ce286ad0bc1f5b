#pragma once

namespace orlek {

// The one record of tunable tolerances. Every reader takes a value at the
// moment of use, so a change made in the tuner applies to the next stroke.
// Floats, because the tuner's sliders bind to them as DT_FLOAT.
struct RecognizerParameters {
    float connectionTolerance = 20.0f;  // pixels: radius of the tuner's Connection picture
    float reserved1 = 20.0f;            // no reader
    float angleTolerance = 20.0f;       // pixels: offset of the tuner's Angle picture
    float reserved3 = 20.0f;            // no reader
    float straightTolerance = 4.0f;     // pixels, mean distance: whole-stroke fit
    float splitTolerance = 6.0f;        // pixels, mean distance: piece against its chord
    float mergeTolerance = 1.0f;        // pixels, mean distance: two pieces on one line
};

}  // namespace orlek
