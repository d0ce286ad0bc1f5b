#pragma once

#include <cstdint>
#include <string_view>

#include "stroke/RecognizerParameters.h"

namespace orlek {

// The tuner's sections that hold sliders, each with the picture a slider's
// change redraws: the Connection and Angle pictures, the Recognizer's
// scratch stroke cut again.
enum class TunerSection { connection, angle, recognizer };

// The tuner's sliders, one row each: the name a script's "tune NAME VALUE"
// and the journal give it, the range of whole positions the slider offers,
// the tolerance it sets and the section it sits in, in the tuner's order.
// A new slider is a row here and its field.
struct TunerSetting {
    std::string_view name;
    int lowest;
    int highest;
    float RecognizerParameters::*field;
    TunerSection section;

    void apply(RecognizerParameters& parameters, int value) const {
        parameters.*field = static_cast<float>(value);
    }
};

inline constexpr TunerSetting tunerSettings[] = {
    {"connection", 0, 50, &RecognizerParameters::connectionTolerance, TunerSection::connection},
    {"angle", 0, 50, &RecognizerParameters::angleTolerance, TunerSection::angle},
    // The split slider reaches 0; the segmenter accepts a piece that lies
    // wholly on its chord, so every stroke is still cut at that setting.
    {"split", 0, 10, &RecognizerParameters::splitTolerance, TunerSection::recognizer},
    {"merge", 0, 5, &RecognizerParameters::mergeTolerance, TunerSection::recognizer},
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

}  // namespace orlek
