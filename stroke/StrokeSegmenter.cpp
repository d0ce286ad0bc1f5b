// Placeholder until the segmenter lands: queues nothing.
#include "stroke/StrokeSegmenter.h"

namespace orlek {

StrokeSegmenter::StrokeSegmenter(const RecognizerParameters& parameters)
    : parameters_(parameters) {}

StrokeSegmenter::~StrokeSegmenter() = default;

bool StrokeSegmenter::segment(const Stroke&) { return true; }

std::unique_ptr<Line> StrokeSegmenter::nextLine() { return nullptr; }

}  // namespace orlek
