/*
 * Keeps the one active sink: a TraceLine asks it at construction whether to format at all, and
 * hands it the finished text at destruction.
 */
#include "support/Trace.h"

#include <cstdio>

namespace orlek {

namespace {

class StandardOutputSink : public TraceSink {
  public:
    void writeLine(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

StandardOutputSink standardOutput;
TraceSink* activeSink = &standardOutput;

}  // namespace

void setTraceSink(TraceSink* sink) {
    activeSink = sink ? sink : &standardOutput;
}

TraceSink& currentTraceSink() {
    return *activeSink;
}

TraceLine::TraceLine() {
    if (activeSink->wantsLines()) text_.emplace();
}

// The line goes to the sink active now, which need not be the one asked at construction.
TraceLine::~TraceLine() {
    if (text_) activeSink->writeLine(text_->view());
}

std::string TraceCapture::text() const {
    std::string all;
    for (const auto& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

}  // namespace orlek
