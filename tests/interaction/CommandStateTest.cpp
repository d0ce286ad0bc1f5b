#include <gtest/gtest.h>

#include <random>
#include <string>

#include "interaction/ControllerEvent.h"
#include "interaction/HeadlessCanvas.h"
#include "interaction/LineTextEditing.h"
#include "interaction/SketchController.h"
#include "support/Trace.h"

// The window enables its commands from the controller's queries after every
// event; nothing tells it when they change. So the queries must answer from
// the drawing as it is after any event, whichever path changed it.
namespace orlek {
namespace {

class RandomEvents {
  public:
    explicit RandomEvents(unsigned seed) : random_(seed) {}

    ControllerEvent next(const Drawing& drawing) {
        const int choice = pick(0, 99);
        const bool left = pick(0, 2) == 0;
        if (choice < 25) {
            // Right presses aim at a line half of the time.
            Point at = somewhere();
            if (!left && !drawing.lines().empty() && chance(50)) {
                at = drawing.lines().back()->midpoint();
            }
            return pressEvent(left, at, pick(1, 3) == 2 ? 2 : 1);
        }
        if (choice < 45) return motionEvent(somewhere());
        if (choice < 70) return releaseEvent(left, somewhere());
        using Kind = ControllerEvent::Kind;
        constexpr Kind commands[] = {Kind::clear,    Kind::show, Kind::hide, Kind::setWidth,
                                     Kind::setColor, Kind::text, Kind::undo, Kind::redo};
        ControllerEvent event = commandEvent(commands[pick(0, std::size(commands) - 1)]);
        event.width = static_cast<std::uint8_t>(pick(1, 5));
        event.color = LineColor(static_cast<std::uint8_t>(pick(0, 255)), 0, 0);
        event.text = std::string(static_cast<std::size_t>(pick(0, 3)), 'x');
        return event;
    }

    bool chance(int percent) { return pick(0, 99) < percent; }

  private:
    int pick(int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(random_);
    }
    // A small canvas, so that presses often land on lines and markers.
    Point somewhere() { return {pick(-5, 205), pick(-5, 155)}; }

    std::mt19937 random_;
};

const Line* firstSelectedByScan(const Drawing& drawing) {
    for (const Line* line : drawing.lines()) {
        if (line->isSelected()) return line;
    }
    return nullptr;
}

TEST(CommandState, TheLineTextQueryAnswersFromTheDrawingAfterEveryEvent) {
    TraceSilencer quiet;
    int withSelection = 0;
    int without = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        HeadlessCanvas canvas(200, 150);
        SketchController controller(canvas);
        RandomEvents events(seed);
        for (int step = 0; step < 500; ++step) {
            const ControllerEvent event = events.next(controller.drawing());
            applyEvent(controller, event);
            // The window opens documents too; an opened drawing keeps its selection.
            if (events.chance(2)) controller.openDocument(controller.document());
            const Line* selected = firstSelectedByScan(controller.drawing());
            ASSERT_EQ(controller.hasSelectedLine(), selected != nullptr)
                << "seed " << seed << " step " << step << ": " << describeEvent(event);
            ASSERT_EQ(controller.selectedLine(), selected);
            // The command does something exactly when its button is enabled.
            ASSERT_EQ(LineTextEditing(controller.drawing().lines()).hasLine(),
                      controller.hasSelectedLine());
            (selected != nullptr ? withSelection : without) += 1;
        }
    }
    // Both answers were asked for often.
    EXPECT_GT(withSelection, 1000);
    EXPECT_GT(without, 2000);
}

}  // namespace
}  // namespace orlek
