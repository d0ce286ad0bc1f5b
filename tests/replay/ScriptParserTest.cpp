/*
 * Pins down the text form of a replay script in both directions: parseScript turns text into
 * events or a single located error, and formatEvent turns one event back into a line. The reading
 * tests compare events field by field or whole, and a table of bad scripts fixes the exact wording
 * and line number of the rejections. The formatting tests parse a line, write the event and parse
 * it again, so both functions have to agree on spelling and ranges. The tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "replay/ScriptParser.h"

namespace orlek {
namespace {

using Kind = ControllerEvent::Kind;
using Button = ControllerEvent::Button;

// Leaves the remaining fields at the defaults of ControllerEvent, so comparing such an event with
// a parsed one also checks that the parser did not disturb fields the line says nothing about.
ControllerEvent event(Kind kind, std::size_t line) {
    ControllerEvent e;
    e.kind = kind;
    e.lineNumber = line;
    return e;
}

// Motion lines carry no button or click count, yet their expected events go through here too, with
// the left button and one click. The cast narrows to eight bits, which the counts 1 to 3 used
// below fit easily.
ControllerEvent pointer(Kind kind, Button button, int clicks, Point p, std::size_t line) {
    ControllerEvent e = event(kind, line);
    e.button = button;
    e.clickCount = static_cast<std::uint8_t>(clicks);
    e.point = p;
    return e;
}

TEST(ScriptParser, ReadsEveryEventKindWithItsLineNumber) {
    const ParseResult result = parseScript(
        "# a comment\n"
        "\n"
        "press L 10 20\n"
        "press L2 -32768 32767\n"
        "  press\tL3 0 0  \r\n"
        "press R 1 2\n"
        "press R2 3 4\n"
        "motion 5 -6\n"
        "release L 7 8\n"
        "release R 9 10\n"
        "   # indented comment\n"
        "cmd clear\n"
        "cmd show\n"
        "cmd hide\n"
        "cmd width 5\n"
        "cmd color 255 0 255\n"
        "expose");  // no newline at the end
    // The message is evaluated only when the assertion fails, so error is not dereferenced after a
    // successful parse.
    ASSERT_TRUE(result.ok()) << result.error->message;

    // Width and colour carry a value beyond kind and line, so these two are built separately and
    // placed in the list below.
    ControllerEvent width = event(Kind::setWidth, 15);
    width.width = 5;
    ControllerEvent color = event(Kind::setColor, 16);
    color.color = LineColor(255, 0, 255);
    const std::vector<ControllerEvent> expected = {
        pointer(Kind::press, Button::left, 1, {10, 20}, 3),
        pointer(Kind::press, Button::left, 2, {-32768, 32767}, 4),
        pointer(Kind::press, Button::left, 3, {0, 0}, 5),
        pointer(Kind::press, Button::right, 1, {1, 2}, 6),
        pointer(Kind::press, Button::right, 2, {3, 4}, 7),
        pointer(Kind::motion, Button::left, 1, {5, -6}, 8),
        pointer(Kind::release, Button::left, 1, {7, 8}, 9),
        pointer(Kind::release, Button::right, 1, {9, 10}, 10),
        event(Kind::clear, 12),
        event(Kind::show, 13),
        event(Kind::hide, 14),
        width,
        color,
        event(Kind::expose, 17),
    };
    // Comparing the whole vectors also catches an event too many, one missing or a changed order.
    EXPECT_EQ(result.script.events, expected);
    // The script has no canvas line, so these are the sizes a script gets by default.
    EXPECT_EQ(result.script.canvasWidth, 800);
    EXPECT_EQ(result.script.canvasHeight, 600);
}

// The position of a name in this script is also its setting number: refine is 0, joints 1, axes 2,
// parallels 3 and lengths 4. Reordering the settings would break this test.
TEST(ScriptParser, ReadsEverySwitchOfTune) {
    const ParseResult result =
        parseScript("tune refine 1\ntune joints 0\ntune axes 1\ntune parallels 0\ntune lengths 1");
    ASSERT_TRUE(result.ok()) << result.error->message;
    // Must stop the test on a mismatch, since the loop indexes five events.
    ASSERT_EQ(result.script.events.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const ControllerEvent& e = result.script.events[i];
        EXPECT_EQ(e.kind, Kind::tune);
        EXPECT_EQ(e.setting, i);
        EXPECT_EQ(e.value, i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(e.lineNumber, i + 1);
    }
}

// Only events close the door to a canvas line; a comment before it does not. The sizes 1 and 32767
// are the two ends of the accepted range, and the canvas line itself adds no event, leaving just
// the expose.
TEST(ScriptParser, CanvasSizeComesBeforeTheFirstEvent) {
    const ParseResult result = parseScript("# size first\ncanvas 1 32767\nexpose\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.script.canvasWidth, 1);
    EXPECT_EQ(result.script.canvasHeight, 32767);
    EXPECT_EQ(result.script.events.size(), 1u);
}

// Walks the palette and the width limits themselves instead of copies of their values, so a colour
// or width added there must be readable from a script as well.
TEST(ScriptParser, AcceptsEveryPaletteColourAndWidth) {
    for (const LineColor& c : penPalette) {
        const std::string line = "cmd color " + std::to_string(c.red) + " " +
                                 std::to_string(c.green) + " " + std::to_string(c.blue);
        const ParseResult result = parseScript(line);
        ASSERT_TRUE(result.ok()) << line;
        EXPECT_EQ(result.script.events.at(0).color, c);
    }
    for (int w = minPenWidth; w <= maxPenWidth; ++w) {
        const ParseResult result = parseScript("cmd width " + std::to_string(w));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.script.events.at(0).width, w);
    }
}

// Text without events is a valid script, not an error, whether it is empty or holds only line
// ends, comments or blanks.
TEST(ScriptParser, EmptyScriptHasNoEvents) {
    for (std::string_view text : {"", "\n\n", "# only\n# comments\n", "   \t\r\n"}) {
        const ParseResult result = parseScript(text);
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(result.script.events.empty());
    }
}

// The views point at string literals, which outlive the table. The line counts from 1, and the
// message is compared in full, so rewording a parser message means changing its row here.
struct BadLine {
    std::string_view script;
    std::size_t line;
    std::string_view message;
};

TEST(ScriptParser, NamesTheFirstMalformedLineAndWhatIsWrong) {
    // Several rows fix which check wins. A number of 23 digits is still an integer and so gets the
    // range message, while "+2" and "0x10" are not integers at all. Colour 256 0 0 is reported as
    // missing from the palette, not as out of range. A # after the fields is an extra field,
    // because comments take a whole line. Unprintable bytes are quoted as escapes, as in
    // 'press\x01'.
    const BadLine cases[] = {
        {"jump 1 2", 1,
         "unknown event 'jump' (expected press, release, motion, cmd, expose, text, tune)"},
        {"expose\nPRESS L 1 2", 2,
         "unknown event 'PRESS' (expected press, release, motion, cmd, expose, text, tune)"},
        {"tune refine", 1, "missing field: expected tune NAME VALUE"},
        {"tune refine 1 2", 1, "extra field '2': expected tune NAME VALUE"},
        {"tune refine 2", 1, "refine '2' is outside 0..1"},
        {"tune lengths -1", 1, "lengths '-1' is outside 0..1"},
        {"tune joints on", 1, "'on' is not an integer"},
        {"press X 1 2", 1, "unknown button 'X' (expected L, L2, L3, R, R2, R3)"},
        {"press L4 1 2", 1, "unknown button 'L4' (expected L, L2, L3, R, R2, R3)"},
        {"release L2 1 2", 1, "unknown button 'L2' (expected L or R)"},
        {"cmd rewind", 1,
         "unknown command 'rewind' (expected clear, show, hide, width, color, undo, redo)"},
        {"press L 1", 1, "missing field: expected press BUTTON X Y"},
        {"release R", 1, "missing field: expected release BUTTON X Y"},
        {"motion 1", 1, "missing field: expected motion X Y"},
        {"cmd", 1, "missing field: cmd takes clear, show, hide, width, color, undo or redo"},
        {"cmd width", 1, "missing field: expected cmd width N"},
        {"cmd color 0 0", 1, "missing field: expected cmd color R G B"},
        {"canvas 10", 1, "missing field: expected canvas W H"},
        {"press L 1 2 3", 1, "extra field '3': expected press BUTTON X Y"},
        {"motion 1 2 # note", 1, "extra field '#': expected motion X Y"},
        {"expose now", 1, "extra field 'now': expected expose"},
        {"cmd clear all", 1, "extra field 'all': expected cmd clear"},
        {"cmd color 0 0 0 0", 1, "extra field '0': expected cmd color R G B"},
        {"motion 1.5 2", 1, "'1.5' is not an integer"},
        {"motion 1 +2", 1, "'+2' is not an integer"},
        {"motion - 2", 1, "'-' is not an integer"},
        {"motion 0x10 2", 1, "'0x10' is not an integer"},
        {"cmd width two", 1, "'two' is not an integer"},
        {"cmd color 255 0 x", 1, "'x' is not an integer"},
        {"motion 32768 0", 1, "x coordinate '32768' is outside -32768..32767"},
        {"press R 0 -32769", 1, "y coordinate '-32769' is outside -32768..32767"},
        {"motion 99999999999999999999999 0", 1,
         "x coordinate '99999999999999999999999' is outside -32768..32767"},
        {"canvas 0 600", 1, "canvas width '0' is outside 1..32767"},
        {"canvas 800 32768", 1, "canvas height '32768' is outside 1..32767"},
        {"canvas -5 600", 1, "canvas width '-5' is outside 1..32767"},
        {"cmd color 1 2 3", 1, "colour 1 2 3 is not one of the eight palette colours"},
        {"cmd color 256 0 0", 1, "colour 256 0 0 is not one of the eight palette colours"},
        {"cmd width 0", 1, "width '0' is outside 1..5"},
        {"cmd width 6", 1, "width '6' is outside 1..5"},
        {"# size\nmotion 1 1\ncanvas 10 10", 3, "canvas must come before the first event"},
        {"press\x01 1 2", 1,
         "unknown event 'press\\x01' (expected press, release, motion, cmd, expose, text, tune)"},
        {"expose\n\n\nmotion 1", 4, "missing field: expected motion X Y"},
        {"text \xC5", 1, "the text is not UTF-8"},
        {"text a\xFF b", 1, "the text is not UTF-8"},
        {"tune split", 1, "missing field: expected tune NAME VALUE"},
        {"tune split 1 2", 1, "extra field '2': expected tune NAME VALUE"},
        {"tune speed 3", 1,
         "unknown setting 'speed' (expected refine, joints, axes, parallels, lengths, "
         "perpendicular, collinear, pointOnLine, "
         "connection, angle, split, merge)"},
        {"tune connection 51", 1, "connection '51' is outside 0..50"},
        {"tune angle -1", 1, "angle '-1' is outside 0..50"},
        {"tune split 11", 1, "split '11' is outside 0..10"},
        {"tune merge 6", 1, "merge '6' is outside 0..5"},
        {"tune merge 2.5", 1, "'2.5' is not an integer"},
        {"text ok\ncanvas 10 10", 2, "canvas must come before the first event"},
    };
    for (const BadLine& c : cases) {
        const ParseResult result = parseScript(c.script);
        // Ends the test if a bad script is accepted, because the next checks dereference error.
        ASSERT_FALSE(result.ok()) << c.script;
        EXPECT_EQ(result.error->lineNumber, c.line) << c.script;
        EXPECT_EQ(result.error->message, c.message) << c.script;
        EXPECT_TRUE(result.script.events.empty()) << c.script;
    }
}

// Of the 1000 letters the message keeps 40, then three dots inside the closing quote, so a huge
// word cannot flood the output.
TEST(ScriptParser, QuotesLongWordsShortened) {
    const ParseResult result = parseScript(std::string(1000, 'z') + " 1 2");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->message,
              "unknown event '" + std::string(40, 'z') +
                  "...' (expected press, release, motion, cmd, expose, text, tune)");
}

TEST(ScriptParser, NulBytesAreJustBadBytes) {
    // The explicit length 11 carries the view past the NUL byte. Built from the pointer alone it
    // would end at "motion 1", and the test would meet the missing field message instead.
    const ParseResult result = parseScript(std::string_view("motion 1\0 2", 11));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->message, "'1\\x00' is not an integer");
}

// The rest of the line after the word and one blank is the text, as the
// dialog would get it; the sliders take whole positions in their ranges.
TEST(ScriptParser, ReadsTextAndTunerEvents) {
    // In the first label the double blanks and the trailing blank stay, and only the carriage
    // return before the newline goes. In the third, the tab before the word is skipped and one
    // blank after it is consumed, so the label starts with the second tab and its # opens no
    // comment.
    const ParseResult result = parseScript(
        "text Streha \xC5\xA1  two  spaces \r\n"
        "text\n"
        "\ttext \t#not a comment\n"
        "tune connection 0\n"
        "tune angle 50\n"
        "tune split 10\n"
        "tune merge 5\n");
    ASSERT_TRUE(result.ok()) << result.error->message;
    const auto& events = result.script.events;
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].kind, Kind::text);
    EXPECT_EQ(events[0].text, "Streha \xC5\xA1  two  spaces ");
    EXPECT_EQ(events[1].text, "");
    EXPECT_EQ(events[2].text, "\t#not a comment");
    // The same word tune gives kind slide for these four names, numbered from 0 again: connection,
    // angle, split, merge. Three of the values are the top of their range. The three text lines
    // come first, hence the offsets 3 for the index and 4 for the line number.
    const int values[] = {0, 50, 10, 5};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[3 + i].kind, Kind::slide);
        EXPECT_EQ(events[3 + i].setting, i);
        EXPECT_EQ(events[3 + i].value, values[i]);
        EXPECT_EQ(events[3 + i].lineNumber, 4 + i);
    }
}

}  // namespace
}  // namespace orlek

namespace orlek {
namespace {

// The formatter writes each event as the line the parser reads it from, in
// its one spelling; parsed back, the line gives the same event.
TEST(ScriptFormatter, WritesEveryKindAsTheParserReadsIt) {
    // Each entry is already in the formatter's own spelling, with single blanks between fields and
    // nothing around them, so the output can be compared with the input directly. The label with
    // carriage returns in its middle shows that only those at the end need special care.
    const char* const lines[] = {
        "press L 10 20",
        "press R2 -5 32767",
        "press L3 0 0",
        "release R 1 -32768",
        "motion 7 8",
        "cmd clear",
        "cmd show",
        "cmd hide",
        "cmd undo",
        "cmd redo",
        "cmd width 5",
        "cmd color 255 0 0",
        "expose",
        "text",
        "text a b  c\xc3\xa9",
        "text a\r\rb",
        "tune refine 1",
        "tune lengths 0",
        "tune connection 50",
        "tune split 0",
        "tune merge 5",
    };
    for (const char* line : lines) {
        const ParseResult parsed = parseScript(line);
        ASSERT_TRUE(parsed.ok()) << line;
        ASSERT_EQ(parsed.script.events.size(), 1u) << line;
        const std::optional<std::string> written = formatEvent(parsed.script.events[0]);
        ASSERT_TRUE(written.has_value()) << line;
        // "text" alone and "text " read the same; the formatter writes the second.
        EXPECT_EQ(*written, std::string(line) == "text" ? std::string("text ") : line);
        const ParseResult again = parseScript(*written);
        ASSERT_TRUE(again.ok()) << *written;
        // Both scripts have a single line, so the line numbers match as well and whole events can
        // be compared.
        EXPECT_EQ(again.script.events[0], parsed.script.events[0]) << line;
    }
}

// A label that ends in carriage returns keeps them all: the parser drops
// one before the line's end, so the formatter writes one more.
TEST(ScriptFormatter, KeepsCarriageReturnsAtTheEndOfALabel) {
    ControllerEvent label;
    label.kind = ControllerEvent::Kind::text;
    label.text = "door\r\r";
    const std::optional<std::string> written = formatEvent(label);
    ASSERT_TRUE(written.has_value());
    // The formatter returns the line without its newline, so one is added here. The label's two
    // carriage returns become three in the line, and the parser takes one off before the newline.
    const ParseResult parsed = parseScript(*written + "\n");
    ASSERT_TRUE(parsed.ok());
    ASSERT_EQ(parsed.script.events.size(), 1u);
    EXPECT_EQ(parsed.script.events[0].text, "door\r\r");
}

// What no line can hold is refused rather than written wrong.
TEST(ScriptFormatter, RefusesEventsNoLineHolds) {
    // Sets the kind alone, so each refusal below comes from the one field changed after it.
    const auto event = [](ControllerEvent::Kind kind) {
        ControllerEvent e;
        e.kind = kind;
        return e;
    };
    ControllerEvent broken = event(ControllerEvent::Kind::text);
    // A newline inside the label would end the line early and leave "lines" to be read as an event
    // of its own.
    broken.text = "two\nlines";
    EXPECT_FALSE(formatEvent(broken));
    broken.text = "\xff";
    EXPECT_FALSE(formatEvent(broken));
    ControllerEvent width = event(ControllerEvent::Kind::setWidth);
    // One above the top of the range 1..5 that the parser accepts.
    width.width = 6;
    EXPECT_FALSE(formatEvent(width));
    ControllerEvent colour = event(ControllerEvent::Kind::setColor);
    colour.color = LineColor(1, 2, 3);
    EXPECT_FALSE(formatEvent(colour));
    ControllerEvent press = event(ControllerEvent::Kind::press);
    // The button words stop at L3 and R3, so a fourth click has no spelling.
    press.clickCount = 4;
    EXPECT_FALSE(formatEvent(press));
    // Back to a valid count, so that the next refusal can only come from the x coordinate, which
    // is above 32767.
    press.clickCount = 1;
    press.point = Point{40000, 0};
    EXPECT_FALSE(formatEvent(press));
    ControllerEvent tune = event(ControllerEvent::Kind::tune);
    tune.value = 2;
    EXPECT_FALSE(formatEvent(tune));
    ControllerEvent slide = event(ControllerEvent::Kind::slide);
    // The limit depends on the setting: 11 would be accepted for connection or angle, which go up
    // to 50, but not for split.
    slide.setting = 2;  // split, 0..10
    slide.value = 11;
    EXPECT_FALSE(formatEvent(slide));
}

}  // namespace
}  // namespace orlek
