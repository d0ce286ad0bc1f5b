// Every row of the tables that open the program to new kinds is complete:
// a kind added as a row and missing a piece fails here, not in a user's
// hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/DocumentFormat.h"
#include "geometry/ConstraintKinds.h"
#include "geometry/Drawing.h"
#include "interaction/ControllerEvent.h"
#include "picture/Picture.h"
#include "picture/SvgPainter.h"
#include "replay/ReplayTool.h"
#include "replay/ScriptParser.h"
#include "scene/RelationRules.h"
#include "stroke/RecognitionSwitches.h"
#include "stroke/TunerSettings.h"

namespace orlek {
namespace {

// Compares pointers to members, so a setting is found by the switch it controls and not by its
// name. The result is null if no row has that switch.
const SwitchSetting* switchOf(bool RecognitionSwitches::*field) {
    for (const SwitchSetting& setting : switchSettings) {
        if (setting.field == field) return &setting;
    }
    return nullptr;
}

// The one script line an event comes back from, read as a script.
ControllerEvent parsedLine(const std::string& line) {
    const ParseResult parsed = parseScript(line + "\n");
    EXPECT_TRUE(parsed.ok()) << line;
    EXPECT_EQ(parsed.script.events.size(), 1u) << line;
    // EXPECT doesn't stop the test, so a line that gave no event must not reach front(). A default
    // event is returned instead, and the failure is already recorded.
    return parsed.ok() && !parsed.script.events.empty() ? parsed.script.events.front()
                                                        : ControllerEvent{};
}

// A drawing of two lines and one constraint of the row's kind between them,
// as a document holds it.
Document documentWith(const ConstraintKindRow& row) {
    // Sets the second line, the connection type and the anchors only for kinds that use them. The
    // caller compares the document after a round trip, so a value that isn't kept for the kind
    // would show up as a difference.
    Document document;
    LineRecord first;
    first.serialId = 1;
    first.p1 = {10, 10};
    first.p2 = {110, 10};
    // The copy gives both lines the same attributes; the new points put the second line's start on
    // the first line's end, (110, 10).
    LineRecord second = first;
    second.serialId = 2;
    second.p1 = {110, 10};
    second.p2 = {110, 110};
    document.drawing.lines = {first, second};
    ConstraintRecord constraint;
    constraint.serialId = 3;
    constraint.kind = row.kind;
    constraint.lineA = 1;
    if (row.lineCount == 2) constraint.lineB = 2;
    if (row.kind == ConstraintKind::connection) constraint.connectionType = 3;
    if (row.marker != ConstraintMarker::none) constraint.anchorA = {110, 10};
    // Half way along the second line: x stays 110, and y is (10 + 110) / 2 = 60.
    if (row.marker == ConstraintMarker::midpoints) constraint.anchorB = {110, 60};
    document.drawing.constraints = {constraint};
    // The highest id in use, since the lines have 1 and 2 and the constraint has 3.
    document.drawing.serialCounter = 3;
    return document;
}

TEST(KindTables, EveryConstraintKindHasANameARuleASwitchAndGoesThroughADocument) {
    std::set<std::string_view> names;
    for (const ConstraintKindRow& row : constraintKinds()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_FALSE(row.name.empty());
        // insert() reports false in second when the name is already in the set, so a duplicate
        // fails at the later row.
        EXPECT_TRUE(names.insert(row.name).second) << "two kinds share a name";
        EXPECT_TRUE(row.lineCount == 1 || row.lineCount == 2);
        EXPECT_GT(row.objectBytes, 0u);

        // Found, switched and kept by exactly one rule of the scene.
        const auto rules = relationRules();
        const auto count = std::count_if(rules.begin(), rules.end(),
                                         [&](const RelationRule& r) { return r.kind == row.kind; });
        // Must stop here if it fails: without a match the search below would return the end, which
        // can't be dereferenced.
        ASSERT_EQ(count, 1);
        const RelationRule& rule = *std::find_if(
            rules.begin(), rules.end(), [&](const RelationRule& r) { return r.kind == row.kind; });
        EXPECT_NE(switchOf(rule.enabled), nullptr) << "its switch is not in the tuner's table";
        // A rule finds its relation either on one line or between two, so exactly one of the two
        // finders has to be set, the one that fits the row's line count.
        EXPECT_EQ(rule.findOne != nullptr, row.lineCount == 1);
        EXPECT_EQ(rule.findPair != nullptr, row.lineCount == 2);
        if (row.lineCount == 2) {
            // One reach above zero is enough to bring pairs to the finder, and acrossGap does so
            // without any reach.
            EXPECT_TRUE(rule.endReach + rule.lengthReach + rule.bodyReach > 0.0 || rule.acrossGap)
                << "recognition would pass over every pair";
        }
        // Each stage relies on something different: a straighten function, a joint marker or a fit
        // function. A rule put into a stage without its piece fails here.
        switch (rule.stage) {
            case Enforcement::straighten:
                EXPECT_NE(rule.straighten, nullptr);
                break;
            case Enforcement::join:
                EXPECT_EQ(row.marker, ConstraintMarker::joint);
                break;
            case Enforcement::fit:
                EXPECT_NE(rule.fit, nullptr);
                break;
        }
        const auto& stage = rulesToEnforce(rule.stage);
        // Compares addresses, not contents, so the stage list has to point at the very rule found
        // above, and just once.
        EXPECT_EQ(std::count(stage.begin(), stage.end(), &rule), 1);

        // Through a document and back, unchanged.
        const Document document = documentWith(row);
        const std::string text = writeDocument(document);
        // With the quotes round it, a name can't be matched as part of a longer one.
        std::string quoted = "\"";
        quoted.append(row.name).append("\"");
        EXPECT_NE(text.find(quoted), std::string::npos);
        const DocumentReadResult read = readDocument(text);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(*read.document, document);

        // Into a drawing, where a kind with a marker is hit at it, only a
        // joint is drawn, and the other kinds are neither.
        Drawing drawing;
        Line* a = drawing.addLine(drawing.makeLine({10, 10}, {110, 10}));
        Line* b = drawing.addLine(drawing.makeLine({110, 10}, {110, 110}));
        // The connection code 3 is handed to every kind, and a kind with one line gets null for
        // the second.
        auto made = row.make(a, row.lineCount == 2 ? b : nullptr, 3);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->kind(), row.kind);
        // With these anchors the point (60, 60) tested below is 5 pixels from the first, inside
        // the ring's 3 to 7, and also lies on the level segment from x 55 to 75. One point thus
        // serves both kinds of marker.
        made->setAnchors({55, 60}, {75, 60});
        // A joint's ring lies 3 to 7 pixels round its point; a parallel is
        // hit along the segment between its midpoints.
        EXPECT_EQ(made->isNear({60, 60}), row.marker != ConstraintMarker::none);
        // Both painters need the same size, since the size is part of the SVG text. Any difference
        // then comes from draw() alone.
        SvgPainter empty(200, 200);
        SvgPainter painted(200, 200);
        made->draw(painted);
        EXPECT_EQ(painted.document() != empty.document(), row.marker == ConstraintMarker::joint);
    }
}

TEST(KindTables, EverySwitchIsNamedLabelledScriptedAndUsed) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < std::size(switchSettings); ++i) {
        const SwitchSetting& setting = switchSettings[i];
        SCOPED_TRACE(std::string(setting.name));
        EXPECT_TRUE(names.insert(setting.name).second);
        EXPECT_FALSE(setting.label.empty());
        // The value isn't looked at directly. Writing the event back must give the same line, so a
        // value lost in parsing fails for 0 or for 1.
        for (const int value : {0, 1}) {
            const std::string line =
                "tune " + std::string(setting.name) + " " + std::to_string(value);
            const ControllerEvent event = parsedLine(line);
            EXPECT_EQ(event.kind, ControllerEvent::Kind::tune);
            // An event holds its setting as an index into this table, so the order of the rows
            // matters to parsing and writing alike.
            EXPECT_EQ(event.setting, i);
            EXPECT_EQ(formatEvent(event), line);
        }
        // Every switch but the refined mode's turns a relation on.
        const auto rules = relationRules();
        const bool used = std::any_of(rules.begin(), rules.end(), [&](const RelationRule& rule) {
            return rule.enabled == setting.field;
        });
        // Works in both directions: a switch that no rule uses fails, and so does a rule that
        // takes the refined mode's switch.
        EXPECT_EQ(used, setting.field != &RecognitionSwitches::refined);
    }
}

TEST(KindTables, EveryTunerSettingHasARangeHoldingItsDefaultAndIsScripted) {
    const RecognizerParameters defaults;
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < std::size(tunerSettings); ++i) {
        const TunerSetting& setting = tunerSettings[i];
        SCOPED_TRACE(std::string(setting.name));
        EXPECT_TRUE(names.insert(setting.name).second);
        // The lookup by name must return the row's own position, because that is the number an
        // event carries.
        EXPECT_EQ(tunerSettingIndex(setting.name), i);
        EXPECT_LT(setting.lowest, setting.highest);
        // The limits are whole numbers and the fields are floats, so each limit is cast before it
        // is compared with the default.
        EXPECT_GE(defaults.*setting.field, static_cast<float>(setting.lowest));
        EXPECT_LE(defaults.*setting.field, static_cast<float>(setting.highest));
        // Both ends of the range must be accepted by the parser. The line starts with the same
        // word as for a switch, but the name makes it a slide event.
        for (const int value : {setting.lowest, setting.highest}) {
            const std::string line =
                "tune " + std::string(setting.name) + " " + std::to_string(value);
            const ControllerEvent event = parsedLine(line);
            EXPECT_EQ(event.kind, ControllerEvent::Kind::slide);
            EXPECT_EQ(event.setting, i);
            EXPECT_EQ(formatEvent(event), line);
            // Starts from fresh defaults for each value, so the second value can't pass on what
            // the first one left behind.
            RecognizerParameters parameters;
            setting.apply(parameters, value);
            EXPECT_EQ(parameters.*setting.field, static_cast<float>(value));
        }
    }
}

TEST(KindTables, EveryPictureFormatIsNamedWrittenAndOffered) {
    std::set<std::string_view> extensions;
    std::set<std::string_view> options;
    for (std::size_t i = 0; i < pictureFormatCount; ++i) {
        const PictureFormatRow& row = pictureFormats[i];
        SCOPED_TRACE(std::string(row.extension));
        EXPECT_TRUE(extensions.insert(row.extension).second);
        EXPECT_TRUE(options.insert(row.option).second);
        std::string pattern = "*";
        pattern.append(row.extension);
        // The file pattern may list more than this, but it must include a star followed by the
        // row's extension.
        EXPECT_NE(row.pattern.find(pattern), std::string_view::npos);
        EXPECT_FALSE(row.optionHelp.empty());

        std::string name = "drawing";
        name.append(row.extension);
        std::string upper = name;
        // The lambda takes an unsigned char because toupper() is undefined for negative values
        // other than EOF.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(pictureFormatFor(name), row.format);
        // A name in capitals must give the same format, so the match on the extension has to
        // ignore case.
        EXPECT_EQ(pictureFormatFor(upper), row.format);

        std::string bytes;
        std::string error;
        // One short line on a 40 by 30 canvas is enough to run the format's writer from start to
        // end; only success and some output are checked, not the picture.
        EXPECT_TRUE(renderPicture(
            row.format, 40, 30,
            [](Painter& painter) {
                painter.drawLine({1, 1}, {30, 20});
            },
            bytes, error))
            << error;
        EXPECT_FALSE(bytes.empty());

        // The path "out" has no extension, so the option alone must decide the format. The path
        // has to land at the row's own index, which ties picturePaths to the order of the table.
        const OptionsResult parsed = parseReplayOptions({row.option, "out"});
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        EXPECT_EQ(parsed.options.picturePaths[i], "out");
    }
}

}  // namespace
}  // namespace orlek
