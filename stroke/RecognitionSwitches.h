#pragma once

#include <string_view>

namespace orlek {

// What the recogniser looks for, beside its tolerances. Like the tolerances
// they start at their defaults at every run and are read at the moment of
// use, so a change applies to the next stroke; constraints already in the
// drawing stay.
struct RecognitionSwitches {
    // Read a stroke that goes round a figure as the closed figure meant:
    // round corners, split sides, hooks and a missed start mended.
    bool refined = false;
    bool joints = true;     // endpoints that meet
    bool axes = true;       // nearly horizontal or vertical lines
    bool parallels = true;  // near parallelograms
    bool lengths = true;    // nearly equal lengths
    // In the refined mode only:
    bool perpendicular = true;  // joined lines at nearly a right angle
    bool collinear = true;      // a line continuing another across a gap
    bool pointOnLine = true;    // a line's end on another line's interior

    friend bool operator==(const RecognitionSwitches&, const RecognitionSwitches&) = default;
};

// The switches, one row each: the name a script's "tune NAME 0|1" and the
// journal give it, the field it sets and the tuner's check button for it, in
// the tuner's order.
struct SwitchSetting {
    std::string_view name;
    bool RecognitionSwitches::*field;
    std::string_view label;
};

inline constexpr SwitchSetting switchSettings[] = {
    {"refine", &RecognitionSwitches::refined,
     "Refined figures: round corners, gaps and hooks mended"},
    {"joints", &RecognitionSwitches::joints, "Joints"},
    {"axes", &RecognitionSwitches::axes, "Horizontal and vertical lines"},
    {"parallels", &RecognitionSwitches::parallels, "Parallel lines"},
    {"lengths", &RecognitionSwitches::lengths, "Equal lengths"},
    {"perpendicular", &RecognitionSwitches::perpendicular, "Right angles (refined figures)"},
    {"collinear", &RecognitionSwitches::collinear,
     "Lines continued across a gap (refined figures)"},
    {"pointOnLine", &RecognitionSwitches::pointOnLine,
     "Line ends on other lines (refined figures)"},
};

}  // namespace orlek
