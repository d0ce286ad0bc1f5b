/*
 * Turns replay text into a canvas size and a list of controller events, one line at a time, and
 * stops at the first line it cannot accept. parseScript cuts out a line and splits it into
 * blank-separated fields. A text line is then read from its raw characters, while other lines go
 * through a LineParser built on the fields. The parsing functions share one convention: they
 * return an error message, and an empty string means success. They may leave an event half filled
 * on failure, so parseScript stores an event only after seeing an empty message.
 */
#include "replay/ScriptParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "stroke/RecognitionSwitches.h"
#include "stroke/TunerSettings.h"
#include "support/TextEscaping.h"

namespace orlek {

namespace {

// What a pointer event can carry, and the largest canvas the toolkit makes.
constexpr std::int64_t minCoordinate = minEventCoordinate;
constexpr std::int64_t maxCoordinate = maxEventCoordinate;
constexpr std::int64_t minCanvasSize = 1;
constexpr std::int64_t maxCanvasSize = 32767;
// Longest piece of a bad word quoted back in a message.
constexpr std::size_t quotedWordLimit = 40;
// No event has more fields than "cmd color R G B"; one more shows an extra field.
constexpr std::size_t maxFields = 6;

// The items are views into the script's characters, so the script text must outlive them. Entries
// from count onwards stay empty views.
struct Fields {
    std::array<std::string_view, maxFields> items{};
    std::size_t count = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splitting stops once maxFields fields are found and ignores the rest of the line. "cmd color 0 0
// 0 9 9" yields six fields, enough for expectFields to report the first 9 as extra.
Fields splitFields(std::string_view line) {
    Fields fields;
    std::size_t i = 0;
    while (fields.count < maxFields) {
        while (i < line.size() && isBlank(line[i])) ++i;
        // Trailing blanks end here; without this check they would add an empty last field and
        // upset the field counts.
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        fields.items[fields.count++] = line.substr(start, i - start);
    }
    return fields;
}

// The word as it may be shown on a terminal: printable ASCII kept, other
// bytes as \xNN, long words cut.
std::string quoted(std::string_view word) {
    std::string out = "'";
    for (std::size_t i = 0; i < word.size() && i < quotedWordLimit; ++i) {
        // Where char is signed, a byte such as 0xE9 would be negative and print as a sign-extended
        // number; as unsigned it gives \xE9.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            // Room for the backslash, the x, two hex digits and the terminating null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    // The limit counts bytes of the word, not of the output: forty escaped bytes take 160
    // characters.
    if (word.size() > quotedWordLimit) out += "...";
    out += "'";
    return out;
}

// Interprets the fields of a single line. It keeps a reference to them, so the Fields object must
// live as long as the parser.
class LineParser {
  public:
    explicit LineParser(const Fields& fields) : fields_(fields) {}

    // Parses the event of a non-blank line into `event`; returns the error
    // message, empty when the line is sound.
    std::string parseEvent(ControllerEvent& event) {
        const std::string_view word = fields_.items[0];
        if (word == "press") return parsePointerButton(event, ControllerEvent::Kind::press);
        if (word == "release") return parsePointerButton(event, ControllerEvent::Kind::release);
        if (word == "motion") {
            if (auto error = expectFields(3, "motion X Y"); !error.empty()) return error;
            event.kind = ControllerEvent::Kind::motion;
            return parsePoint(1, event.point);
        }
        if (word == "expose") {
            // Setting the kind before the count is checked does no harm, since the caller drops
            // the event when an error comes back.
            event.kind = ControllerEvent::Kind::expose;
            return expectFields(1, "expose");
        }
        if (word == "cmd") return parseCommand(event);
        if (word == "tune") return parseTune(event);
        // parseScript handles a canvas line itself until an event has been stored, so one that
        // arrives here is too late.
        if (word == "canvas") return "canvas must come before the first event";
        return "unknown event " + quoted(word) +
               " (expected press, release, motion, cmd, expose, text, tune)";
    }

    // Both numbers are read into locals first, so width and height keep their old values unless
    // the whole line is sound.
    std::string parseCanvas(int& width, int& height) {
        if (auto error = expectFields(3, "canvas W H"); !error.empty()) return error;
        std::int64_t w = 0;
        std::int64_t h = 0;
        if (auto error = parseInRange(1, "canvas width", minCanvasSize, maxCanvasSize, w);
            !error.empty()) {
            return error;
        }
        if (auto error = parseInRange(2, "canvas height", minCanvasSize, maxCanvasSize, h);
            !error.empty()) {
            return error;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return {};
    }

  private:
    // Looks the name up among the on/off switches first, then among the ranged tuner settings. The
    // event's setting is an index into whichever table matched, and the kind says which: tune for
    // a switch, slide for a tuner setting. Reordering a table therefore changes what a stored
    // index refers to.
    std::string parseTune(ControllerEvent& event) {
        if (auto error = expectFields(3, "tune NAME VALUE"); !error.empty()) return error;
        const std::string_view name = fields_.items[1];
        for (std::size_t i = 0; i < std::size(switchSettings); ++i) {
            if (name != switchSettings[i].name) continue;
            std::int64_t value = 0;
            if (auto error = parseInRange(2, switchSettings[i].name, 0, 1, value); !error.empty()) {
                return error;
            }
            event.kind = ControllerEvent::Kind::tune;
            event.setting = static_cast<std::uint8_t>(i);
            event.value = static_cast<int>(value);
            return {};
        }
        for (std::size_t i = 0; i < std::size(tunerSettings); ++i) {
            const TunerSetting& setting = tunerSettings[i];
            if (name != setting.name) continue;
            std::int64_t value = 0;
            if (auto error = parseInRange(2, setting.name, setting.lowest, setting.highest, value);
                !error.empty()) {
                return error;
            }
            event.kind = ControllerEvent::Kind::slide;
            event.setting = static_cast<std::uint8_t>(i);
            event.value = static_cast<int>(value);
            return {};
        }
        // The list of valid names is built from the two tables, so a row added to either shows up
        // in the message.
        std::string names;
        for (const SwitchSetting& setting : switchSettings) {
            names += names.empty() ? "" : ", ";
            names += setting.name;
        }
        for (const TunerSetting& setting : tunerSettings) {
            names += ", ";
            names += setting.name;
        }
        return "unknown setting " + quoted(name) + " (expected " + names + ")";
    }

    std::string parsePointerButton(ControllerEvent& event, ControllerEvent::Kind kind) {
        const bool press = kind == ControllerEvent::Kind::press;
        if (auto error = expectFields(4, press ? "press BUTTON X Y" : "release BUTTON X Y");
            !error.empty()) {
            return error;
        }
        event.kind = kind;
        // The press flag decides whether a click count is allowed, so "press L2 5 5" is accepted
        // and "release L2 5 5" is an unknown button.
        if (!parseButton(fields_.items[1], press, event)) {
            return "unknown button " + quoted(fields_.items[1]) +
                   (press ? " (expected L, L2, L3, R, R2, R3)" : " (expected L or R)");
        }
        return parsePoint(2, event.point);
    }

    // L or R, and for a press the click count 2 or 3 after it.
    static bool parseButton(std::string_view word, bool press, ControllerEvent& event) {
        if (word.empty()) return false;
        if (word[0] == 'L') {
            event.button = ControllerEvent::Button::left;
        } else if (word[0] == 'R') {
            event.button = ControllerEvent::Button::right;
        } else {
            return false;
        }
        const std::string_view count = word.substr(1);
        // A bare letter leaves clickCount as the event was created with; "L1" is refused below.
        if (count.empty()) return true;
        if (!press || (count != "2" && count != "3")) return false;
        event.clickCount = static_cast<std::uint8_t>(count[0] - '0');
        return true;
    }

    std::string parseCommand(ControllerEvent& event) {
        // Checked before the name is read, because a lone "cmd" would otherwise be reported as an
        // unknown command with an empty name.
        if (fields_.count < 2)
            return "missing field: cmd takes clear, show, hide, width, color, undo or redo";
        const std::string_view name = fields_.items[1];
        struct Plain {
            std::string_view name;
            ControllerEvent::Kind kind;
            std::string_view usage;
        };
        // Commands without arguments differ only in kind and usage text, so a new one needs just a
        // row here and its name in the messages.
        static constexpr Plain plainCommands[] = {
            {"clear", ControllerEvent::Kind::clear, "cmd clear"},
            {"show", ControllerEvent::Kind::show, "cmd show"},
            {"hide", ControllerEvent::Kind::hide, "cmd hide"},
            {"undo", ControllerEvent::Kind::undo, "cmd undo"},
            {"redo", ControllerEvent::Kind::redo, "cmd redo"},
        };
        for (const Plain& plain : plainCommands) {
            if (name == plain.name) {
                event.kind = plain.kind;
                return expectFields(2, plain.usage);
            }
        }
        if (name == "width") {
            if (auto error = expectFields(3, "cmd width N"); !error.empty()) return error;
            std::int64_t width = 0;
            if (auto error = parseInRange(2, "width", minPenWidth, maxPenWidth, width);
                !error.empty()) {
                return error;
            }
            event.kind = ControllerEvent::Kind::setWidth;
            event.width = static_cast<std::uint8_t>(width);
            return {};
        }
        if (name == "color") {
            if (auto error = expectFields(5, "cmd color R G B"); !error.empty()) return error;
            std::array<std::int64_t, 3> rgb{};
            for (std::size_t i = 0; i < rgb.size(); ++i) {
                // No range check is needed: the comparison below is made on the 64-bit values, so
                // 256 is not cut down to 0 and simply matches no palette entry.
                if (auto error = parseInteger(2 + i, rgb[i]); !error.empty()) return error;
            }
            const auto inPalette =
                std::find_if(std::begin(penPalette), std::end(penPalette), [&](const LineColor& c) {
                    return c.red == rgb[0] && c.green == rgb[1] && c.blue == rgb[2];
                });
            if (inPalette == std::end(penPalette)) {
                return "colour " + std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " +
                       std::to_string(rgb[2]) + " is not one of the eight palette colours";
            }
            event.kind = ControllerEvent::Kind::setColor;
            event.color = *inPalette;
            return {};
        }
        return "unknown command " + quoted(name) +
               " (expected clear, show, hide, width, color, undo, redo)";
    }

    // The wanted count includes the leading words, so "cmd width N" wants 3. Callers ask for at
    // most 5, which keeps items[wanted] inside the six-entry array when a field is extra.
    std::string expectFields(std::size_t wanted, std::string_view usage) const {
        if (fields_.count < wanted) return "missing field: expected " + std::string(usage);
        if (fields_.count > wanted) {
            return "extra field " + quoted(fields_.items[wanted]) + ": expected " +
                   std::string(usage);
        }
        return {};
    }

    // Reads x from field `first` and y from the one after it, and writes the point only when both
    // are in range. The narrowing casts rely on the coordinate limits fitting 32 bits.
    std::string parsePoint(std::size_t first, Point& point) {
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (auto error = parseInRange(first, "x coordinate", minCoordinate, maxCoordinate, x);
            !error.empty()) {
            return error;
        }
        if (auto error = parseInRange(first + 1, "y coordinate", minCoordinate, maxCoordinate, y);
            !error.empty()) {
            return error;
        }
        point = Point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        return {};
    }

    // Accepts an optional minus sign followed by decimal digits. The whole word is checked first
    // because from_chars stops at the first character it cannot use and would take "1.5" as 1.
    std::string parseInteger(std::size_t index, std::int64_t& value) const {
        const std::string_view text = fields_.items[index];
        const bool digitsOnly =
            !text.empty() && std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                         [](char c) { return c >= '0' && c <= '9'; });
        // A lone minus has no characters left for the digit test, which then succeeds, so it is
        // refused by name.
        if (!digitsOnly || text == "-") return quoted(text) + " is not an integer";
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Too many digits for 64 bits: outside every range asked for here.
        if (ec == std::errc::result_out_of_range) {
            // On overflow from_chars leaves the value untouched. Without this, a twenty-digit
            // value for a switch would keep its initial 0 and pass the 0..1 check.
            value = text[0] == '-' ? INT64_MIN : INT64_MAX;
        }
        return {};
    }

    // Both limits are inclusive. The message quotes the word as typed, so an overflowing number is
    // shown by its own digits and not by the 64-bit limit put in its place.
    std::string parseInRange(std::size_t index, std::string_view what, std::int64_t low,
                             std::int64_t high, std::int64_t& value) const {
        if (auto error = parseInteger(index, value); !error.empty()) return error;
        if (value < low || value > high) {
            return std::string(what) + " " + quoted(fields_.items[index]) + " is outside " +
                   std::to_string(low) + ".." + std::to_string(high);
        }
        return {};
    }

    const Fields& fields_;
};

// "text STRING...": the text is the rest of the line after the word and one
// blank, kept as it is.
std::string parseText(std::string_view line, ControllerEvent& event) {
    // The caller has checked that the first field is "text", so only blanks can precede this match
    // and the substr below starts within the line.
    const std::size_t word = line.find("text");
    std::string_view rest = line.substr(word + 4);
    // Only one blank is a separator: "text" followed by two spaces and "hi" gives " hi", and
    // "text" alone gives an empty string.
    if (!rest.empty()) rest.remove_prefix(1);
    if (!isUtf8(rest)) return "the text is not UTF-8";
    event.kind = ControllerEvent::Kind::text;
    event.text = std::string(rest);
    return {};
}

}  // namespace

// Each pass consumes one line. Blank and comment lines are counted too, so the numbers, starting
// at 1, match those of a text editor.
ParseResult parseScript(std::string_view text) {
    ParseResult result;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a newline; start then moves past the end of the text and the loop
        // stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Drops the carriage return of a CRLF ending, which would otherwise stick to the last
        // field or to the text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const Fields fields = splitFields(line);
        // The count is tested first because front() needs a non-empty field. A # starts a comment
        // only at the head of the line; after an event it counts as an extra field.
        if (fields.count == 0 || fields.items[0].front() == '#') continue;

        LineParser parser(fields);
        std::string error;
        // Handled apart from the other events because splitting into fields loses the spacing and
        // stops after six words.
        if (fields.items[0] == "text") {
            ControllerEvent event;
            event.lineNumber = lineNumber;
            error = parseText(line, event);
            if (error.empty()) result.script.events.push_back(std::move(event));
        } else if (fields.items[0] == "canvas" && result.script.events.empty()) {
            // Until the first event, a later canvas line replaces the size given by an earlier
            // one.
            error = parser.parseCanvas(result.script.canvasWidth, result.script.canvasHeight);
            result.script.canvasGiven = error.empty();
        } else {
            ControllerEvent event;
            event.lineNumber = lineNumber;
            error = parser.parseEvent(event);
            if (error.empty()) result.script.events.push_back(event);
        }
        if (!error.empty()) {
            // Discards the events and canvas size gathered from earlier lines, so a caller never
            // sees half a script beside an error.
            result.script = Script{};
            result.error = ScriptError{lineNumber, std::move(error)};
            return result;
        }
    }
    return result;
}

}  // namespace orlek
