#pragma once

#include <string_view>

#include "stroke/RecognizerParameters.h"

namespace orlek {

// What a script's "tune NAME VALUE" can set: the tuner's sliders by name,
// with the range of whole positions each slider offers. A setting is a row
// here; its apply function stores a position in the tolerance record.
struct TunerSetting {
    std::string_view name;
    int lowest;
    int highest;
    void (*apply)(RecognizerParameters& parameters, int value);
};

inline constexpr TunerSetting tunerSettings[] = {
    {"connection", 0, 50,
     [](RecognizerParameters& p, int value) { p.connectionTolerance = static_cast<float>(value); }},
    {"angle", 0, 50,
     [](RecognizerParameters& p, int value) { p.angleTolerance = static_cast<float>(value); }},
    {"split", 0, 10,
     [](RecognizerParameters& p, int value) { p.splitTolerance = static_cast<float>(value); }},
    {"merge", 0, 5,
     [](RecognizerParameters& p, int value) { p.mergeTolerance = static_cast<float>(value); }},
};

}  // namespace orlek
