// Each kind of relation can be switched off on its own: strokes drawn from
// then on get no constraint of that kind, and keep whatever the others do.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/Drawing.h"
#include "geometry/Line.h"
#include "scene/Scene.h"
#include "stroke/RecognitionSwitches.h"
#include "support/Trace.h"

namespace orlek {
namespace {

class SwitchesTest : public ::testing::Test {
  protected:
    SwitchesTest() { scene.setSwitches(switches); }

    std::vector<Line*> stroke(const std::vector<std::pair<Point, Point>>& segments) {
        std::vector<Line*> made;
        for (const auto& [a, b] : segments) {
            auto line = std::make_unique<Line>(a, b);
            made.push_back(line.get());
            scene.addLine(std::move(line));
        }
        scene.addLine(nullptr);
        return made;
    }

    // Constraints in the drawing by kind, 1 to 5.
    std::array<int, 6> countByKind() const {
        std::array<int, 6> counts{};
        for (const Constraint* c : drawing.constraints())
            ++counts[static_cast<std::size_t>(c->kind())];
        return counts;
    }

    const TraceSilencer silence;
    RecognitionSwitches switches;
    Drawing drawing;
    Scene scene{drawing};
};

// A square slightly off, as a stroke of four lines: every kind holds.
const std::vector<std::pair<Point, Point>> square{{{100, 100}, {300, 103}},
                                                  {{301, 104}, {298, 300}},
                                                  {{297, 299}, {102, 301}},
                                                  {{101, 300}, {100, 101}}};

struct SwitchCase {
    std::string name;
    bool RecognitionSwitches::*flag;
    std::vector<ConstraintKind> kinds;
};

class EachSwitch : public SwitchesTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(EachSwitch, OffRemovesOnlyItsKind) {
    stroke(square);
    const std::array<int, 6> allOn = countByKind();
    drawing.clear();

    switches.*(GetParam().flag) = false;
    stroke(square);
    const std::array<int, 6> oneOff = countByKind();
    for (int kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        bool switchedOff = false;
        for (const ConstraintKind k : GetParam().kinds) {
            switchedOff = switchedOff || static_cast<int>(k) == kind;
        }
        ASSERT_GT(allOn[kind], 0);
        EXPECT_EQ(oneOff[kind], switchedOff ? 0 : allOn[kind]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachSwitch,
    ::testing::Values(
        SwitchCase{"joints", &RecognitionSwitches::joints, {ConstraintKind::connection}},
        SwitchCase{"axes",
                   &RecognitionSwitches::axes,
                   {ConstraintKind::horizontal, ConstraintKind::vertical}},
        SwitchCase{"parallels", &RecognitionSwitches::parallels, {ConstraintKind::parallel}},
        SwitchCase{"lengths", &RecognitionSwitches::lengths, {ConstraintKind::equalLength}}),
    [](const ::testing::TestParamInfo<SwitchCase>& param) { return param.param.name; });

TEST_F(SwitchesTest, AKindSwitchedOffIsNotEnforcedOnLaterStrokes) {
    switches.axes = false;
    const std::vector<Line*> made = stroke({{{100, 100}, {300, 110}}});
    EXPECT_EQ(made.front()->p1(), (Point{100, 100}));
    EXPECT_EQ(made.front()->p2(), (Point{300, 110}));
}

TEST_F(SwitchesTest, ConstraintsAlreadyInTheDrawingStay) {
    stroke(square);
    const std::array<int, 6> before = countByKind();
    switches.joints = false;
    switches.axes = false;
    switches.parallels = false;
    switches.lengths = false;
    // A line touching the square: with every kind off it gains nothing and
    // the square keeps all it had.
    const std::vector<Line*> made = stroke({{{300, 103}, {400, 50}}});
    EXPECT_TRUE(made.front()->constraints().empty());
    EXPECT_EQ(countByKind(), before);
}

TEST_F(SwitchesTest, RefinedModeJoinsAStrokeThatClosesOnItselfLastToFirst) {
    switches.refined = true;
    // A triangle as the refined segmenter hands it over: the last line ends
    // exactly where the first begins.
    const std::vector<Line*> made =
        stroke({{{100, 100}, {200, 100}}, {{200, 100}, {150, 180}}, {{150, 180}, {100, 100}}});
    bool closing = false;
    for (const Constraint* c : made.back()->constraints()) {
        closing = closing || (c->kind() == ConstraintKind::connection &&
                              c->otherLine(made.back()) == made.front());
    }
    EXPECT_TRUE(closing);
    EXPECT_EQ(made.back()->p2(), made.front()->p1());
}

TEST_F(SwitchesTest, WithJointsOffRefinedModeMakesNoClosingJoint) {
    switches.refined = true;
    switches.joints = false;
    stroke({{{100, 100}, {200, 100}}, {{200, 100}, {150, 180}}, {{150, 180}, {100, 100}}});
    EXPECT_EQ(countByKind()[static_cast<std::size_t>(ConstraintKind::connection)], 0);
}

}  // namespace
}  // namespace orlek
