#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace orlek {

// Where diagnostic trace lines go. The default sink writes each line to
// standard output, ends it with a newline and flushes.
class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual void writeLine(std::string_view line) = 0;
    // A sink that throws lines away says so, and nobody formats them.
    virtual bool wantsLines() const { return true; }
};

// Installs a sink for the whole program; nullptr restores standard output.
void setTraceSink(TraceSink* sink);
TraceSink& currentTraceSink();

// Installs a sink while it lives and then puts back the one it found, not
// standard output, so installers nest. The sink is not owned and must
// outlive the installer.
class ScopedTraceSink {
  public:
    explicit ScopedTraceSink(TraceSink& sink) : previous_(currentTraceSink()) {
        setTraceSink(&sink);
    }
    ~ScopedTraceSink() { setTraceSink(&previous_); }
    ScopedTraceSink(const ScopedTraceSink&) = delete;
    ScopedTraceSink& operator=(const ScopedTraceSink&) = delete;

  private:
    TraceSink& previous_;
};

// One trace line, composed with << and written when the object dies.
// Integers print in decimal, reals in the stream's default notation.
class TraceLine {
  public:
    TraceLine();
    ~TraceLine();
    TraceLine(const TraceLine&) = delete;
    TraceLine& operator=(const TraceLine&) = delete;

    template <class T>
    TraceLine& operator<<(const T& value) {
        if (text_) *text_ << value;
        return *this;
    }

  private:
    std::optional<std::ostringstream> text_;
};

// Usage: trace() << "Angle: " << angle;
inline TraceLine trace() {
    return TraceLine{};
}

// Collects the lines written while it lives (tests).
class TraceCapture : public TraceSink {
  public:
    TraceCapture() : installed_(*this) {}
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    void writeLine(std::string_view line) override { lines_.emplace_back(line); }
    const std::vector<std::string>& lines() const { return lines_; }
    // All lines joined, each followed by '\n', as standard output would show them.
    std::string text() const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    ScopedTraceSink installed_;
};

// Discards every line while it lives (benchmarks, fuzzers).
class TraceSilencer : public TraceSink {
  public:
    TraceSilencer() : installed_(*this) {}
    TraceSilencer(const TraceSilencer&) = delete;
    TraceSilencer& operator=(const TraceSilencer&) = delete;

    void writeLine(std::string_view) override {}
    bool wantsLines() const override { return false; }

  private:
    ScopedTraceSink installed_;
};

}  // namespace orlek
