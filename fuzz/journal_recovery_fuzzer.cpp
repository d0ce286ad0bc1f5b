// Journal recovery on arbitrary bytes, as a crash, a kill or a bad disk may
// leave a journal. What is recovered must be the journal's own first bytes,
// end with a complete line, read as a script whose events are exactly the
// ones counted, end on a finished gesture, and say so in a one-line summary;
// a journal that needed cutting must be called damaged.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "journal/Journal.h"
#include "replay/ScriptParser.h"
#include "support/Trace.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "journal fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static orlek::TraceSilencer silence;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orlek::RecoveredJournal recovered = orlek::recoverJournalText(text, "session.orlek");

    const std::string& script = recovered.script;
    if (text.substr(0, script.size()) != script) fail("recovered text that is not the journal's");
    if (!script.empty() && script.back() != '\n') fail("recovered text ends inside a line");
    if (recovered.summary.empty() || recovered.summary.find('\n') != std::string::npos) {
        fail("a summary that is not one line");
    }
    if (!text.empty() && text.back() != '\n' && !recovered.damaged) {
        fail("a cut-off last line not called damaged");
    }
    if (!recovered.damaged) {
        // Nothing was cut: only the unfinished gesture at the end is left out.
        const orlek::ParseResult whole = orlek::parseScript(text);
        if (!whole.ok()) fail("a journal that does not read, not called damaged");
        if (whole.script.events.size() != recovered.events + recovered.linesDropped) {
            fail("events lost without a word");
        }
    }
    const orlek::ParseResult parsed = orlek::parseScript(script);
    if (recovered.events == 0) {
        // Only a header may stay when no gesture finished.
        if (!script.empty() && (!parsed.ok() || !parsed.script.events.empty())) {
            fail("events beside a count of 0");
        }
        return 0;
    }
    if (!parsed.ok()) fail("the recovered part does not read as a script");
    const auto& events = parsed.script.events;
    if (events.size() != recovered.events) fail("recovered events miscounted");
    const auto last = events.back().kind;
    if (last == orlek::ControllerEvent::Kind::press ||
        last == orlek::ControllerEvent::Kind::motion) {
        fail("recovered up to an unfinished gesture");
    }
    return 0;
}
