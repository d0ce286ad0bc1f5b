// The refined mode against the specified one on generated hand-drawn
// strokes: first a table of how often each mode gives what the drawer
// meant, then the cost of one long stroke in each mode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handdrawn/HandDrawnStrokes.h"
#include "handdrawn/StrokeOutcome.h"
#include "stroke/StrokeSegmenter.h"
#include "support/Trace.h"

namespace orlek {
namespace {

// Which strokes the table is measured on; --first-seed=N, --seeds=N and
// --strokes=N (per kind and seed) choose others.
struct TableOptions {
    // Seeds run upward from here, one generator each: with the defaults, 1, 2, 3, 4 and 5.
    std::uint32_t firstSeed = 1;
    int seeds = 5;
    int strokesPerKindAndSeed = 100;
    // --pen=real: the noise of real pens (HandNoise::realPen) instead of
    // the default.
    bool realPen = false;
};

// Counts of strokes, not shares; printRow divides them by `strokes`. In each array, index 0 is the
// specified mode and index 1 the refined one, the same order as the `mode` loops use.
struct Tally {
    int strokes = 0;
    std::array<int, 2> rightCount{};  // specified, refined
    std::array<int, 2> closed{};
    // Counted only when the number of lines is right as well; `closed` has no such condition.
    std::array<int, 2> axis{};
    std::array<int, 2> right{};  // four right angles, for figures meant so
    std::array<int, 2> meant{};
    // One count per stroke rather than per mode, since it compares the two modes with each other.
    int unchanged = 0;
};

// An empty tally gives 0.0 instead of a division by zero. Multiplying by 100.0 first keeps the
// division in floating point: 1 of 3 gives 33.3, not 0.
double percent(int part, int whole) {
    return whole == 0 ? 0.0 : 100.0 * part / whole;
}

// The three flags say which column pairs mean something for this row. A pair left out prints
// dashes in the same six-character fields, so the later columns stay aligned.
void printRow(const char* name, const Tally& t, bool closed, bool axis, bool right) {
    std::printf("%-17s %5d  %6.1f %6.1f", name, t.strokes, percent(t.rightCount[0], t.strokes),
                percent(t.rightCount[1], t.strokes));
    if (closed) {
        std::printf("  %6.1f %6.1f", percent(t.closed[0], t.strokes),
                    percent(t.closed[1], t.strokes));
    } else {
        std::printf("  %6s %6s", "-", "-");
    }
    if (axis) {
        std::printf("  %6.1f %6.1f", percent(t.axis[0], t.strokes), percent(t.axis[1], t.strokes));
    } else {
        std::printf("  %6s %6s", "-", "-");
    }
    if (right) {
        std::printf("  %6.1f %6.1f", percent(t.right[0], t.strokes),
                    percent(t.right[1], t.strokes));
    } else {
        std::printf("  %6s %6s", "-", "-");
    }
    std::printf("  %6.1f %6.1f  %6.1f\n", percent(t.meant[0], t.strokes),
                percent(t.meant[1], t.strokes), percent(t.unchanged, t.strokes));
}

void printQualityTable(const TableOptions& options) {
    const TraceSilencer silence;
    std::array<Tally, drawnKindCount> byKind{};
    for (int s = 0; s < options.seeds; ++s) {
        HandDrawnGenerator generator(options.firstSeed + static_cast<std::uint32_t>(s),
                                     options.realPen ? HandNoise::realPen() : HandNoise{});
        // The total for one seed over all kinds. The generator says which kind each stroke is, so
        // the tally is chosen from the stroke and not from `i`.
        for (int i = 0; i < options.strokesPerKindAndSeed * drawnKindCount; ++i) {
            const DrawnStroke drawn = generator.next();
            Tally& t = byKind[static_cast<std::size_t>(drawn.kind)];
            ++t.strokes;
            std::array<StrokeOutcome, 2> outcome;
            for (int mode = 0; mode < 2; ++mode) {
                RecognitionSwitches switches;
                switches.refined = mode == 1;
                // Both modes get the same positions, so a difference between the two outcomes
                // comes from the switch and not from the noise.
                outcome[mode] = recognizeDrawnStroke(drawn.positions, switches);
                const StrokeOutcome& o = outcome[mode];
                if (static_cast<int>(o.lines.size()) == drawn.sides) ++t.rightCount[mode];
                if (o.closedFigure) ++t.closed[mode];
                // The line count is checked too, because a square recognized as three
                // axis-parallel lines would otherwise count as a success here.
                if (o.allAxis && static_cast<int>(o.lines.size()) == drawn.sides) ++t.axis[mode];
                if (o.rightAngles && static_cast<int>(o.lines.size()) == drawn.sides) {
                    ++t.right[mode];
                }
                if (meetsIntent(drawn, o)) ++t.meant[mode];
            }
            // Has to wait until the mode loop has filled both outcomes.
            if (outcome[0].lines == outcome[1].lines) ++t.unchanged;
        }
    }

    std::printf(
        "Generated strokes (%s noise): seeds %u to %u, %d per kind and seed; shares in %%, "
        "specified | refined\n",
        options.realPen ? "real pen" : "default", options.firstSeed,
        options.firstSeed + static_cast<std::uint32_t>(options.seeds) - 1,
        options.strokesPerKindAndSeed);
    std::printf("%-17s %5s  %13s  %13s  %13s  %13s  %13s  %6s\n", "kind", "n", "right count",
                "closed", "all axis", "right angles", "count+closed", "same");
    Tally figures;
    Tally axisFigures;
    Tally rightFigures;
    Tally open;
    for (int k = 0; k < drawnKindCount; ++k) {
        const auto kind = static_cast<DrawnKind>(k);
        const Tally& t = byKind[static_cast<std::size_t>(k)];
        const bool closed = isClosedKind(kind);
        const bool axis = kind == DrawnKind::square || kind == DrawnKind::rectangle;
        // Squares and rectangles are included through `axis`, so they show both the axis and the
        // right-angle columns; diamonds and tilted rectangles show only the latter.
        const bool right = axis || kind == DrawnKind::diamond || kind == DrawnKind::tiltedRectangle;
        // The temporary string lives until the end of the full statement, so its c_str() stays
        // valid throughout the call.
        printRow(std::string(drawnKindName(kind)).c_str(), t, closed, axis, right);
        Tally& sum = closed ? figures : open;
        const bool turned = kind == DrawnKind::diamond || kind == DrawnKind::tiltedRectangle;
        // Adds the kind to each sum it belongs to; a null entry means it does not belong. A square
        // goes into `axisFigures` as well as its closed or open sum, a diamond into `rightFigures`
        // likewise, so the summary rows overlap and must not be added together.
        for (Tally* total :
             {&sum, axis ? &axisFigures : nullptr, turned ? &rightFigures : nullptr}) {
            if (total == nullptr) continue;
            total->strokes += t.strokes;
            total->unchanged += t.unchanged;
            for (int mode = 0; mode < 2; ++mode) {
                total->rightCount[mode] += t.rightCount[mode];
                total->closed[mode] += t.closed[mode];
                total->axis[mode] += t.axis[mode];
                total->right[mode] += t.right[mode];
                total->meant[mode] += t.meant[mode];
            }
        }
    }
    // No axis or right-angle shares here: the sum mixes in kinds that are not meant to have them.
    printRow("closed figures", figures, true, false, false);
    printRow("squares+rects", axisFigures, true, true, true);
    printRow("diamonds+tilted", rightFigures, true, false, true);
    printRow("open strokes", open, false, false, false);
    std::printf(
        "(arcs have no meant count: their right count is 0%% by definition; "
        "'same' = refined lines identical to specified)\n\n");
    // Pushes the table out before the benchmarks start printing their own results.
    std::fflush(stdout);
}

// A hand-drawn square of at least 2,000 stroke points.
const std::vector<Point>& longSquare() {
    // Built on the first call and then shared by both benchmarks. The fixed seed and equal size
    // bounds give every run and both modes the same stroke.
    static const std::vector<Point> positions = [] {
        HandNoise noise;
        noise.minSize = 520.0;
        noise.maxSize = 520.0;
        HandDrawnGenerator generator(11, noise);
        return generator.make(DrawnKind::square).positions;
    }();
    return positions;
}

// Times segmentation alone: the stroke, the segmenter and its switches are set up once, outside
// the timed loop.
void BM_SegmentLongSquare(benchmark::State& state) {
    const TraceSilencer silence;
    const Stroke stroke = strokeThrough(longSquare());
    RecognizerParameters parameters;
    RecognitionSwitches switches;
    switches.refined = state.range(0) == 1;
    StrokeSegmenter segmenter(parameters);
    segmenter.setSwitches(switches);
    for (auto _ : state) {
        // Each iteration segments afresh and then takes lines until nextLine() returns null, so
        // handing out the lines is part of the measured time.
        segmenter.segment(stroke);
        while (auto line = segmenter.nextLine()) benchmark::DoNotOptimize(line.get());
    }
    state.SetLabel(std::string(switches.refined ? "refined" : "specified") + ", " +
                   std::to_string(stroke.count()) + " points");
}
// Argument 0 runs the specified mode, 1 the refined one.
BENCHMARK(BM_SegmentLongSquare)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole stroke: segmentation, recognition and beautification.
void BM_RecognizeLongSquare(benchmark::State& state) {
    const TraceSilencer silence;
    RecognitionSwitches switches;
    switches.refined = state.range(0) == 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizeDrawnStroke(longSquare(), switches));
    }
    state.SetLabel(switches.refined ? "refined" : "specified");
}
BENCHMARK(BM_RecognizeLongSquare)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlek

// The order matters: the table's options are removed first, then the library takes its own, and
// whatever is left is an error that ends the run before the table is computed.
int main(int argc, char** argv) {
    // The table's own options, taken out before the benchmark library looks.
    orlek::TableOptions options;
    // Starts at 1 because argv[0], the program name, stays in place.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Gives the number after the prefix `name`, or nothing if the argument starts differently.
        // The text is read from argv[i], as strtol needs a terminated string, which a string_view
        // does not promise. Text that is not a number reads as 0.
        const auto value = [&](std::string_view name) -> std::optional<long> {
            if (arg.substr(0, name.size()) != name) return std::nullopt;
            return std::strtol(argv[i] + name.size(), nullptr, 10);
        };
        if (const auto v = value("--first-seed=")) {
            options.firstSeed = static_cast<std::uint32_t>(*v);
        } else if (const auto n = value("--seeds=")) {
            // At least one seed: `--seeds=0` and `--seeds=abc` both give 1.
            options.seeds = static_cast<int>(std::max(1L, *n));
        } else if (arg == "--pen=real") {
            options.realPen = true;
        } else if (const auto m = value("--strokes=")) {
            options.strokesPerKindAndSeed = static_cast<int>(std::max(1L, *m));
        } else {
            // Moves an unclaimed argument down in place. `kept` never exceeds `i`, so nothing
            // unread is overwritten: with `--seeds=3 --benchmark_filter=Long`, the filter moves
            // from argv[2] to argv[1] and `kept` ends at 2.
            argv[kept++] = argv[i];
        }
    }
    // Without this the library would also see the stale entries left behind the moved ones.
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orlek::printQualityTable(options);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
