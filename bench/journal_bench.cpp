// The journal's cost per event: a line kept in memory per event, one append
// and one sync to the disk per gesture. Nothing depends on the drawing. Set
// ORLEK_BENCH_JOURNAL_DIR to measure on a given disk (default: the current
// folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "journal/Journal.h"

namespace orlek {
namespace {

std::filesystem::path benchFolder() {
    const char* given = std::getenv("ORLEK_BENCH_JOURNAL_DIR");
    return std::filesystem::path(given != nullptr ? given : ".") / "orlek-journal-bench";
}

// A gesture of range(0) events: press, motions, release, then the commit.
void BM_JournalGesture(benchmark::State& state) {
    std::string error;
    JournalStart start;
    start.canvasWidth = 800;
    start.canvasHeight = 600;
    auto writer = JournalWriter::start(benchFolder(), start, error);
    if (!writer) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto events = state.range(0);
    for (auto _ : state) {
        writer->add("press L 100 100");
        for (std::int64_t i = 2; i < events; ++i) writer->add("motion 123 456");
        writer->add("release L 123 456");
        writer->commit();
    }
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["usPerEvent"] =
        benchmark::Counter(1e-6 * static_cast<double>(state.iterations() * events),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    writer.reset();
    std::filesystem::remove_all(benchFolder());
}
BENCHMARK(BM_JournalGesture)->Arg(2)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
