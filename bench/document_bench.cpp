// Saving and opening drawings of 1,000 and 10,000 lines: the document made
// from the drawing and written as text, and the text read, checked and
// opened into a drawing; with and without the file (the write syncs to
// disk); and reading alone. peak_bytes is the most heap the operation held at once beyond what
// was allocated before it. The hostile documents (BM_ReadHostile) are each
// read at two sizes: a reader linear in the text takes four times as long
// for four times the bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "document/DocumentFile.h"
#include "document/DocumentFormat.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* counted(std::size_t size) {
    // The size sits in front of the block so that delete can count it off.
    auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (block == nullptr) throw std::bad_alloc();
    *block = size;
    const std::size_t now = liveBytes += size;
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void uncounted(void* pointer) {
    if (pointer == nullptr) return;
    auto* block =
        reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
    liveBytes -= *block;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void operator delete(void* pointer) noexcept {
    uncounted(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    uncounted(pointer);
}

namespace orlek {
namespace {

// A drawing as the recogniser leaves a page of boxes: each box four lines
// joined at the corners, levelled and plumbed, opposite sides parallel and
// equal; every tenth line labelled. Three constraints a line, as in the
// example house.
Document boxesDocument(int lineCount) {
    Document document;
    std::int32_t id = 0;
    const LineColor colors[] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    for (int box = 0; box * 4 < lineCount; ++box) {
        const int x = 20 + (box % 40) * 50;
        const int y = 20 + (box / 40) * 50;
        const Point corners[] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}};
        std::int32_t ids[4];
        for (int side = 0; side < 4; ++side) {
            LineRecord line;
            line.serialId = ids[side] = ++id;
            line.p1 = corners[side];
            line.p2 = corners[(side + 1) % 4];
            line.color = colors[box % 3];
            line.width = static_cast<std::uint8_t>(1 + box % 5);
            if ((box * 4 + side) % 10 == 0) line.label = "side " + std::to_string(box * 4 + side);
            document.drawing.lines.push_back(line);
        }
        auto add = [&](ConstraintKind kind, std::int32_t a, std::int32_t b, std::int32_t type) {
            ConstraintRecord constraint;
            constraint.serialId = ++id;
            constraint.kind = kind;
            constraint.lineA = a;
            constraint.lineB = b;
            constraint.connectionType = type;
            constraint.applied = 1;
            document.drawing.constraints.push_back(constraint);
        };
        for (int side = 0; side < 4; ++side) {
            const bool level = side % 2 == 0;
            add(level ? ConstraintKind::horizontal : ConstraintKind::vertical, ids[side], 0, 0);
            add(ConstraintKind::connection, ids[side], ids[(side + 1) % 4], 3);
        }
        for (int side = 0; side < 2; ++side) {
            add(ConstraintKind::parallel, ids[side], ids[side + 2], 0);
            add(ConstraintKind::equalLength, ids[side], ids[side + 2], 0);
        }
    }
    document.drawing.serialCounter = id;
    // Read back, so that it is exactly what a file gives (joint anchors too).
    return *readDocument(writeDocument(document)).document;
}

std::string scratchFile() {
    return "/tmp/orlek-bench-" + std::to_string(::getpid()) + ".orlek.json";
}

void reportPeak(benchmark::State& state, std::size_t before) {
    state.counters["peak_bytes"] = static_cast<double>(peakBytes.load() - before);
}

void BM_SaveToText(benchmark::State& state) {
    TraceSilencer silence;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    controller.openDocument(boxesDocument(static_cast<int>(state.range(0))));
    std::size_t bytes = 0;
    peakBytes = liveBytes.load();
    const std::size_t before = liveBytes.load();
    for (auto _ : state) {
        const std::string text = writeDocument(controller.document());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    reportPeak(state, before);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_SaveToFile(benchmark::State& state) {
    TraceSilencer silence;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    controller.openDocument(boxesDocument(static_cast<int>(state.range(0))));
    const std::string path = scratchFile();
    peakBytes = liveBytes.load();
    const std::size_t before = liveBytes.load();
    for (auto _ : state) {
        const std::string problem = saveDocumentFile(path, controller.document());
        if (!problem.empty()) state.SkipWithError(problem.c_str());
    }
    reportPeak(state, before);
    ::unlink(path.c_str());
}

void BM_OpenFromText(benchmark::State& state) {
    TraceSilencer silence;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    const std::string text = writeDocument(boxesDocument(static_cast<int>(state.range(0))));
    peakBytes = liveBytes.load();
    const std::size_t before = liveBytes.load();
    for (auto _ : state) {
        const std::string problem = controller.openDocumentText(text);
        if (!problem.empty()) state.SkipWithError(problem.c_str());
    }
    reportPeak(state, before);
}

// Reading and checking alone, without the drawing built from the document.
void BM_ReadFromText(benchmark::State& state) {
    const std::string text = writeDocument(boxesDocument(static_cast<int>(state.range(0))));
    peakBytes = liveBytes.load();
    const std::size_t before = liveBytes.load();
    for (auto _ : state) {
        const DocumentReadResult read = readDocument(text);
        if (!read.ok()) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.document->drawing.lines.data());
    }
    reportPeak(state, before);
}

void BM_OpenFromFile(benchmark::State& state) {
    TraceSilencer silence;
    HeadlessCanvas canvas;
    SketchController controller(canvas);
    const std::string path = scratchFile();
    saveDocumentFile(path, boxesDocument(static_cast<int>(state.range(0))));
    peakBytes = liveBytes.load();
    const std::size_t before = liveBytes.load();
    for (auto _ : state) {
        Document document;
        const std::string problem = loadDocumentFile(path, document);
        if (!problem.empty()) state.SkipWithError(problem.c_str());
        controller.openDocument(document);
    }
    reportPeak(state, before);
    ::unlink(path.c_str());
}

// Documents made to cost the reader time, by the number of repeats N (about
// N * 10 bytes).
enum Hostile : int {
    unknownMembers,    // one line object with N unknown members
    duplicateMembers,  // N members in the root object, all of one name
    deepNesting,       // N arrays inside each other in an unknown member
    longString,        // a label N * 10 bytes long
    longKey,           // an unknown member whose name is N * 10 bytes long
    manyObjects,       // N empty objects in an unknown member
    manyLines,         // N lines with a bad width each
    badElements,       // a point of N strings
};

std::string hostileDocument(int kind, int n) {
    Document document;
    document.drawing.lines.push_back({1, {0, 0}, {10, 10}, {0, 0, 0}, 1, "", false});
    document.drawing.serialCounter = 1;
    std::string text = writeDocument(document);
    const std::string at = "\"selected\": false";
    std::string inserted;
    switch (kind) {
        case unknownMembers:
            for (int i = 0; i < n; ++i) inserted += ", \"m" + std::to_string(i) + "\": 0";
            break;
        case duplicateMembers:
            for (int i = 0; i < n; ++i) inserted += ", \"m\": 0";
            break;
        case deepNesting:
            inserted =
                ", \"m\": " + std::string(std::size_t(n), '[') + std::string(std::size_t(n), ']');
            break;
        case longString:
            text.replace(text.find("\"label\": \"\""), 11,
                         "\"label\": \"" + std::string(std::size_t(n) * 10, 'w') + "\"");
            break;
        case longKey:
            inserted = ", \"" + std::string(std::size_t(n) * 10, 'k') + "\": [0";
            for (int i = 1; i < n; ++i) inserted += ", 0";
            inserted += "]";
            break;
        case manyObjects:
            inserted = ", \"m\": [{}";
            for (int i = 1; i < n; ++i) inserted += ", {}";
            inserted += "]";
            break;
        case manyLines: {
            const std::string line = R"({"id": 1, "p1": [0, 0], "p2": [1, 1], "color": [0, 0, 0], )"
                                     R"("width": 9, "label": "", "selected": false})";
            std::string lines = line;
            for (int i = 1; i < n / 8; ++i) lines += ", " + line;
            text.replace(text.find("\"lines\": [") + 10, 0, lines + ", ");
            break;
        }
        case badElements: {
            std::string point = "[\"a\"";
            for (int i = 1; i < n; ++i) point += ", \"a\"";
            text.replace(text.find("[0, 0]"), 6, point + "]");
            break;
        }
        default:
            break;
    }
    if (!inserted.empty()) text.replace(text.find(at) + at.size(), 0, inserted);
    return text;
}

// Each is refused (or read); the time is what matters.
void BM_ReadHostile(benchmark::State& state) {
    const std::string text =
        hostileDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::string error;
    for (auto _ : state) {
        const DocumentReadResult read = readDocument(text);
        error = read.error;
        benchmark::DoNotOptimize(read.document);
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.SetLabel(error.substr(0, 60));
}

BENCHMARK(BM_ReadHostile)
    ->ArgsProduct({{unknownMembers, duplicateMembers, deepNesting, longString, longKey, manyObjects,
                    manyLines, badElements},
                   {25000, 100000}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SaveToText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFromText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFromText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFromFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlek

BENCHMARK_MAIN();
