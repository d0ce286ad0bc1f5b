#pragma once

#include <memory>

#include "geometry/Line.h"
#include "stroke/Stroke.h"
#include "tuning/RecognizerParameters.h"

namespace orlek {

// Cuts a finished stroke into straight lines and hands them out oldest first.
class StrokeSegmenter {
public:
    explicit StrokeSegmenter(const RecognizerParameters& parameters);
    ~StrokeSegmenter();

    // Segments one stroke and queues its lines. Always true.
    bool segment(const Stroke& stroke);
    // The oldest queued line, or nullptr when none is left. The caller owns it.
    std::unique_ptr<Line> nextLine();

private:
    const RecognizerParameters& parameters_;
};

}  // namespace orlek
