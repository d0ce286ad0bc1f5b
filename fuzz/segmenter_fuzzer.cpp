// The segmenter on arbitrary strokes: any coordinates, repeated pixels, long
// runs, and every tolerance the tuner's sliders can set. Each input holds one
// or more strokes segmented by one segmenter, as in the program. An input
// has 300 pixels, 150 at split tolerance 0 (see pointBudget); set
// ORLEK_FUZZ_LONG_STROKES for a campaign on long strokes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "geometry/Line.h"
#include "geometry/Measures.h"
#include "stroke/RecognizerParameters.h"
#include "stroke/Stroke.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"

namespace {

using orlek::Line;
using orlek::Point;
using orlek::Stroke;

// Pixels per input. Strokes are built from pointer motions whose pixel runs
// grow with the distance moved, and an input's time with its pixels, the
// more so at split tolerance 0, where the stroke falls into the most pieces
// and merging them again takes most of the time: with the sanitizers a
// thousand pixels took 12 ms on average and up to a tenth of a second. 300
// pixels, 150 at tolerance 0, keep inputs near a millisecond and still reach
// the merge ranges' indices and lattice groups; the hulls that the cut at
// tolerance 0 builds from 512 pixels on are left to ORLEK_FUZZ_LONG_STROKES,
// which gives every input 10000 pixels.
std::uint32_t pointBudget = 300;
std::uint32_t pointBudgetAtZeroSplit = 150;

[[noreturn]] void fail(const char* what, const Stroke& stroke) {
    std::fprintf(stderr, "segmenter fault: %s (stroke of %u points, box %d,%d..%d,%d)\n", what,
                 stroke.count(), stroke.minX(), stroke.minY(), stroke.maxX(), stroke.maxY());
    std::abort();
}

bool pointLess(const Point& a, const Point& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

// Drains the queue and checks what a cut into several lines promises: the
// pieces chain from corner to corner, each at least 5 pixels long, and every
// corner is a pixel of the stroke.
void segmentAndDrain(orlek::StrokeSegmenter& segmenter, const Stroke& stroke) {
    segmenter.segment(stroke);
    std::vector<std::unique_ptr<Line>> lines;
    while (auto line = segmenter.nextLine()) {
        lines.push_back(std::move(line));
        if (lines.size() > stroke.count() + 1) fail("more lines than stroke points", stroke);
    }
    if (segmenter.nextLine() != nullptr) fail("a line after the queue ran empty", stroke);
    if (lines.size() < 2) return;
    // The corners, sorted, looked up for each stroke pixel: sorting the
    // pixels instead took a fifth of the run.
    std::vector<Point> corners;
    for (const auto& line : lines) {
        corners.push_back(line->p1());
        corners.push_back(line->p2());
    }
    std::sort(corners.begin(), corners.end(), pointLess);
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::vector<bool> seen(corners.size(), false);
    for (const Point& p : stroke.points()) {
        const auto it = std::lower_bound(corners.begin(), corners.end(), p, pointLess);
        if (it != corners.end() && *it == p)
            seen[static_cast<std::size_t>(it - corners.begin())] = true;
    }
    if (std::find(seen.begin(), seen.end(), false) != seen.end()) {
        fail("a corner that is no stroke pixel", stroke);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = *lines[i];
        if (line.length() < 5.0) fail("a piece shorter than 5 pixels", stroke);
        if (i > 0 && !(lines[i - 1]->p2() == line.p1())) fail("pieces do not chain", stroke);
    }
}

Point anyPoint(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) {
        return {in.ConsumeIntegral<std::int16_t>(), in.ConsumeIntegral<std::int16_t>()};
    }
    return {in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::getenv("ORLEK_FUZZ_LONG_STROKES") != nullptr) {
        pointBudget = 10000;
        pointBudgetAtZeroSplit = 10000;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static orlek::TraceSilencer silence;
    FuzzedDataProvider in(data, size);

    orlek::RecognizerParameters parameters;
    // Whole numbers, as the sliders set them; the straight tolerance has no
    // slider, so mostly its default.
    if (in.ConsumeBool()) parameters.straightTolerance = in.ConsumeIntegralInRange(0, 10);
    parameters.splitTolerance = static_cast<float>(in.ConsumeIntegralInRange(0, 10));
    parameters.mergeTolerance = static_cast<float>(in.ConsumeIntegralInRange(0, 5));
    orlek::StrokeSegmenter segmenter(parameters);
    const std::uint32_t budget =
        parameters.splitTolerance > 0.0f ? pointBudget : pointBudgetAtZeroSplit;

    auto stroke = std::make_unique<Stroke>();
    Point pen{in.ConsumeIntegralInRange(0, 800), in.ConsumeIntegralInRange(0, 600)};
    std::uint32_t used = 0;
    while (in.remaining_bytes() > 0 && used < budget) {
        const std::uint32_t before = stroke->count();
        switch (in.ConsumeIntegralInRange(0, 9)) {
            case 0:
            case 1:
            case 2:
            case 3: {  // a small pointer motion
                const Point to = pen + Point{in.ConsumeIntegral<std::int8_t>(),
                                             in.ConsumeIntegral<std::int8_t>()};
                stroke->appendSegment(pen, to);
                pen = to;
                break;
            }
            case 4: {  // a long motion, anywhere an X event can point
                const Point to{in.ConsumeIntegral<std::int16_t>(),
                               in.ConsumeIntegral<std::int16_t>()};
                if (std::uint64_t{used} + orlek::chebyshevDistance(pen, to) > budget) break;
                stroke->appendSegment(pen, to);
                pen = to;
                break;
            }
            case 5: {  // the same pixel again and again
                const int repeats = in.ConsumeIntegralInRange(1, 32);
                for (int i = 0; i < repeats; ++i) stroke->append(pen);
                break;
            }
            case 6:
            case 7:  // a jump: any point, extreme ones included
                pen = anyPoint(in);
                stroke->append(pen);
                break;
            case 8:  // back to a pixel the stroke already holds
                if (stroke->count() > 0) {
                    pen = stroke->points()[in.ConsumeIntegralInRange<std::uint32_t>(
                        0, stroke->count() - 1)];
                    stroke->append(pen);
                }
                break;
            default:  // release: segment, and start the next stroke
                segmentAndDrain(segmenter, *stroke);
                stroke = std::make_unique<Stroke>();
                break;
        }
        used += stroke->count() >= before ? stroke->count() - before : 0;
    }
    segmentAndDrain(segmenter, *stroke);
    return 0;
}
