// The contract of the saved drawing: for any script and any point between
// two gestures, playing the first part, saving, opening the document in a
// fresh session and playing the rest prints the same trace lines for the
// rest and ends in the same document as playing the whole script at once.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "document/DocumentFormat.h"
#include "graphics/PenPalette.h"
#include "replay/ReplaySession.h"
#include "support/Trace.h"

namespace orlek {
namespace {

using Kind = ControllerEvent::Kind;
using Button = ControllerEvent::Button;

// A click count of 2 on a press marks the second press of a double click. The count is stored in
// eight bits, so it has to stay below 256.
ControllerEvent pointerEvent(Kind kind, Button button, Point point, int clickCount = 1) {
    ControllerEvent event;
    event.kind = kind;
    event.button = button;
    event.point = point;
    event.clickCount = static_cast<std::uint8_t>(clickCount);
    return event;
}

// The button is only a filler here: drag() and jointPick() put the same left-button motions
// between a right press and a right release.
ControllerEvent motionTo(Point point) {
    return pointerEvent(Kind::motion, Button::left, point);
}

// Random gestures aimed at what the drawing holds, so that drags, joint
// deletions and double-click deletions find their targets. Each gesture is
// played as soon as it is made, so the next one can aim at its result.
class GestureMaker {
  public:
    // The seed fixes the whole sequence of gestures for one standard library. Another library may
    // spread the same random numbers differently and so give other scripts.
    explicit GestureMaker(std::uint32_t seed) : random_(seed) {}

    // Out of 100 draws, 40 are strokes, 22 drags, 8 joint picks, 6 double clicks and 24 commands.
    // An empty drawing always gets a stroke, because target() needs at least one line to choose
    // from.
    std::vector<ControllerEvent> next(const Document& drawing) {
        std::vector<ControllerEvent> events;
        const int choice = pick(0, 99);
        if (choice < 40 || drawing.drawing.lines.empty()) {
            stroke(events);
        } else if (choice < 62) {
            drag(events, drawing);
        } else if (choice < 70) {
            jointPick(events, drawing);
        } else if (choice < 76) {
            // Both clicks of the double click belong to one gesture and share one point, so a
            // split can't fall between them.
            const Point p = near(target(drawing));
            events.push_back(pointerEvent(Kind::press, Button::right, p));
            events.push_back(pointerEvent(Kind::release, Button::right, p));
            events.push_back(pointerEvent(Kind::press, Button::right, p, 2));
            events.push_back(pointerEvent(Kind::release, Button::right, p));
        } else {
            command(events);
        }
        return events;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    Point near(Point p) { return Point{p.x + pick(-3, 3), p.y + pick(-3, 3)}; }

    Point anywhere() { return Point{pick(20, 620), pick(20, 460)}; }

    // The drawing must have a line. Picks an end or the middle of a random line, one in three
    // each; the middle is cut to whole pixels, so x values 10 and 15 give 12.
    Point target(const Document& drawing) {
        const LineRecord& line =
            drawing.drawing.lines[pick(0, int(drawing.drawing.lines.size()) - 1)];
        switch (pick(0, 2)) {
            case 0:
                return line.p1;
            case 1:
                return line.p2;
            default:
                return Point{(line.p1.x + line.p2.x) / 2, (line.p1.y + line.p2.y) / 2};
        }
    }

    // Polylines of one to four pieces, often starting near an existing end.
    void stroke(std::vector<ControllerEvent>& events) {
        // This point is carried through all the pieces, so each piece starts where the one before
        // it stopped.
        Point at = anywhere();
        events.push_back(pointerEvent(Kind::press, Button::left, at));
        const int pieces = pick(1, 4);
        for (int piece = 0; piece < pieces; ++piece) {
            const Point to = anywhere();
            const int steps = pick(3, 12);
            for (int s = 1; s <= steps; ++s) {
                // The fraction applies to the distance still left, not to the whole piece. From 0
                // to 90 in three steps, without the jitter, it goes to 30, then 30 + 60 * 2 / 3 =
                // 70, then 90. The last step takes all that is left, so a piece ends within a
                // pixel of its goal.
                at = Point{at.x + (to.x - at.x) * s / steps + pick(-1, 1),
                           at.y + (to.y - at.y) * s / steps + pick(-1, 1)};
                events.push_back(motionTo(at));
            }
        }
        events.push_back(pointerEvent(Kind::release, Button::left, at));
    }

    void drag(std::vector<ControllerEvent>& events, const Document& drawing) {
        Point at = near(target(drawing));
        events.push_back(pointerEvent(Kind::press, Button::right, at));
        const int steps = pick(1, 6);
        for (int s = 0; s < steps; ++s) {
            // Each step starts from the last point, so the pen wanders by up to 25 pixels each way
            // per step and may leave the canvas.
            at = Point{at.x + pick(-25, 25), at.y + pick(-25, 25)};
            events.push_back(motionTo(at));
        }
        events.push_back(pointerEvent(Kind::release, Button::right, at));
    }

    // A press on a joint marker's ring, and a release on or off it.
    void jointPick(std::vector<ControllerEvent>& events, const Document& drawing) {
        const Point joint = target(drawing);
        // Five pixels to the right of the point falls on the ring if a joint is there. The target
        // may also be a free end or the middle of a line, and then the press meets whatever else
        // is near.
        const Point ring{joint.x + 5, joint.y};
        events.push_back(pointerEvent(Kind::press, Button::right, ring));
        // One time in four the pen leaves the ring by 30 pixels before the release; otherwise it
        // lets go where it pressed.
        if (pick(0, 3) == 0) {
            events.push_back(motionTo(Point{ring.x + 30, ring.y}));
            events.push_back(
                pointerEvent(Kind::release, Button::right, Point{ring.x + 30, ring.y}));
        } else {
            events.push_back(pointerEvent(Kind::release, Button::right, ring));
        }
    }

    void command(std::vector<ControllerEvent>& events) {
        ControllerEvent event;
        // Width, colour and text have two of the ten numbers each, so they come up twice as often
        // as clear, show, hide or expose.
        switch (pick(0, 9)) {
            case 0:
                event.kind = Kind::clear;
                break;
            case 1:
                event.kind = Kind::show;
                break;
            case 2:
                event.kind = Kind::hide;
                break;
            case 3:
            case 4:
                event.kind = Kind::setWidth;
                event.width = static_cast<std::uint8_t>(pick(minPenWidth, maxPenWidth));
                break;
            case 5:
            case 6:
                event.kind = Kind::setColor;
                event.color = penPalette[pick(0, 7)];
                break;
            case 7:
            case 8:
                event.kind = Kind::text;
                // One text in five is empty. The others hold a two-byte UTF-8 letter, so saving
                // and opening must keep more than ASCII; the space after it also ends the hex
                // escape.
                event.text =
                    pick(0, 4) == 0 ? "" : "label \xC5\xA1 " + std::to_string(pick(0, 999));
                break;
            default:
                event.kind = Kind::expose;
                break;
        }
        events.push_back(event);
    }

    std::mt19937 random_;
};

// Holds all that is needed to play the same input again, on a canvas of the same size.
struct RandomScript {
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::vector<ControllerEvent> events;
    std::vector<std::size_t> gestureStarts;  // indices where a gesture begins
};

// Plays each gesture into a session of its own while making the script, because the maker aims at
// the drawing as it stands after the gestures so far.
RandomScript makeScript(std::uint32_t seed) {
    std::mt19937 random(seed);
    RandomScript script;
    script.canvasWidth = std::uniform_int_distribution<int>(200, 900)(random);
    script.canvasHeight = std::uniform_int_distribution<int>(200, 700)(random);
    const int gestures = std::uniform_int_distribution<int>(2, 24)(random);
    // Gives the maker a different seed from the generator above, so the gestures don't repeat the
    // numbers that chose the canvas. The product is unsigned and simply wraps round.
    GestureMaker maker(seed * 2654435761u + 1);
    TraceSilencer silence;
    ReplaySession session(script.canvasWidth, script.canvasHeight);
    for (int g = 0; g < gestures; ++g) {
        script.gestureStarts.push_back(script.events.size());
        // The document is read once, before the gesture, so all events of one gesture aim at the
        // same state even though they change the drawing as they are played.
        for (const ControllerEvent& event : maker.next(session.controller().document())) {
            session.play(event);
            script.events.push_back(event);
        }
    }
    // The end of the script counts as a start too, so a split may leave nothing to play after
    // opening.
    script.gestureStarts.push_back(script.events.size());
    return script;
}

// The two things that have to agree: the trace printed after the split, and the final document.
struct Outcome {
    std::vector<std::string> restTrace;
    std::string document;
};

Outcome playWhole(const RandomScript& script, std::size_t split) {
    Outcome run;
    TraceCapture trace;
    ReplaySession session(script.canvasWidth, script.canvasHeight);
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        // Drops what was traced so far just before the first event of the rest is played. With
        // split 0 this still drops anything printed while the session was set up.
        if (i == split) trace.clear();
        session.play(script.events[i]);
    }
    // A split at the end is never reached inside the loop, so the trace is emptied here and the
    // rest is blank.
    if (split == script.events.size()) trace.clear();
    run.restTrace = trace.lines();
    run.document = session.json();
    return run;
}

Outcome playSplit(const RandomScript& script, std::size_t split) {
    std::string saved;
    {
        // The inner block ends the silencer and the first session before the capture below starts,
        // so only the JSON text passes from one part to the other.
        TraceSilencer silence;
        ReplaySession first(script.canvasWidth, script.canvasHeight);
        for (std::size_t i = 0; i < split; ++i) first.play(script.events[i]);
        saved = first.json();
    }
    const DocumentReadResult opened = readDocument(saved);
    // ASSERT_TRUE can't be used in a function that returns a value. The failure is recorded here,
    // and the empty result returned next keeps the missing document from being read.
    EXPECT_TRUE(opened.ok()) << opened.error;
    Outcome run;
    if (!opened.ok()) return run;
    // A fresh session on a fresh canvas, as a new process would have.
    ReplaySession rest(opened.document->canvasWidth, opened.document->canvasHeight);
    // Starts before openDocument(), so a line traced by the opening itself would count as part of
    // the rest and show up as a difference.
    TraceCapture trace;
    rest.controller().openDocument(*opened.document);
    for (std::size_t i = split; i < script.events.size(); ++i) rest.play(script.events[i]);
    run.restTrace = trace.lines();
    run.document = rest.json();
    return run;
}

TEST(ContinuationProperty, SaveAndOpenBetweenAnyTwoGesturesChangesNothing) {
    constexpr std::uint32_t scripts = 1000;
    // The splits have their own fixed seed, so choosing them doesn't change any script.
    std::mt19937 splits(20261216);
    for (std::uint32_t seed = 1; seed <= scripts; ++seed) {
        const RandomScript script = makeScript(seed);
        const std::size_t split = script.gestureStarts[std::uniform_int_distribution<std::size_t>(
            0, script.gestureStarts.size() - 1)(splits)];
        const Outcome whole = playWhole(script, split);
        const Outcome parts = playSplit(script, split);
        // Stops at the first script that differs. The seed and split in the message are enough to
        // build and play that script alone.
        ASSERT_EQ(parts.restTrace, whole.restTrace)
            << "script " << seed << ", split before event " << split;
        ASSERT_EQ(parts.document, whole.document)
            << "script " << seed << ", split before event " << split;
    }
}

}  // namespace
}  // namespace orlek
