#pragma once

#include <cstdint>
#include <string_view>

#include "stroke/RecognizerParameters.h"

namespace orlek {

// The tuner's sliders, one row each: the name a script's "tune NAME VALUE"
// and the journal give it, the range of whole positions the slider offers
// and the tolerance it sets.
struct TunerSetting {
    std::string_view name;
    int lowest;
    int highest;
    float RecognizerParameters::*field;

    void apply(RecognizerParameters& parameters, int value) const {
        parameters.*field = static_cast<float>(value);
    }
};

inline constexpr TunerSetting tunerSettings[] = {
    {"connection", 0, 50, &RecognizerParameters::connectionTolerance},
    {"angle", 0, 50, &RecognizerParameters::angleTolerance},
    {"split", 0, 10, &RecognizerParameters::splitTolerance},
    {"merge", 0, 5, &RecognizerParameters::mergeTolerance},
};

// The place of the row named `name` in the table, as an event's setting
// gives it; the table's size for a name no row has.
constexpr std::uint8_t tunerSettingIndex(std::string_view name) {
    std::uint8_t index = 0;
    for (const TunerSetting& setting : tunerSettings) {
        if (setting.name == name) break;
        ++index;
    }
    return index;
}

// The row of the slider that sets `field`.
constexpr const TunerSetting& tunerSettingFor(float RecognizerParameters::*field) {
    for (const TunerSetting& setting : tunerSettings) {
        if (setting.field == field) return setting;
    }
    return tunerSettings[0];
}

}  // namespace orlek
