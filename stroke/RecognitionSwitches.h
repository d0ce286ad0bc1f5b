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

    friend bool operator==(const RecognitionSwitches&, const RecognitionSwitches&) = default;
};

// What a script's "tune NAME 0|1" sets among the switches, by name.
struct SwitchSetting {
    std::string_view name;
    bool RecognitionSwitches::*field;
};

inline constexpr SwitchSetting switchSettings[] = {
    {"refine", &RecognitionSwitches::refined},  {"joints", &RecognitionSwitches::joints},
    {"axes", &RecognitionSwitches::axes},       {"parallels", &RecognitionSwitches::parallels},
    {"lengths", &RecognitionSwitches::lengths},
};

}  // namespace orlek
