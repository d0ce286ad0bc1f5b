#pragma once

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "geometry/ConnectionConstraint.h"
#include "geometry/Drawing.h"
#include "interaction/ControllerEvent.h"

namespace orlek::test {

// The pieces random sessions through the controller are made of: one seeded
// stream, the pointer events of a hand, and picks among what is drawn. A
// test derives from it, chooses the gestures and their mix, and says where
// the events go and which drawing the gestures aim at.
class RandomGestures {
  public:
    explicit RandomGestures(unsigned seed) : random_(seed) {}
    virtual ~RandomGestures() = default;
    RandomGestures(const RandomGestures&) = delete;
    RandomGestures& operator=(const RandomGestures&) = delete;

  protected:
    virtual void send(const ControllerEvent& event) = 0;
    virtual const Drawing& aimedAt() const = 0;

    int uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    Point near(Point p, int radius) {
        return p + Point{uniform(-radius, radius), uniform(-radius, radius)};
    }

    void press(bool left, Point p, int clicks = 1) { send(pressEvent(left, p, clicks)); }
    void release(bool left, Point p) { send(releaseEvent(left, p)); }
    void move(Point p) { send(motionEvent(p)); }
    // Moves in steps of at most `step` pixels, as a pointer reports them.
    Point moveTo(Point from, Point to, int step) {
        while (!(from == to)) {
            const int dx = std::clamp(to.x - from.x, -step, step);
            const int dy = std::clamp(to.y - from.y, -step, step);
            from = from + Point{dx, dy};
            move(from);
        }
        return from;
    }

    // A line of the drawing, or nullptr when there is none.
    const Line* anyLine() {
        const auto& lines = aimedAt().lines();
        if (lines.empty()) return nullptr;
        auto it = lines.begin();
        std::advance(it, uniform(0, static_cast<int>(lines.size()) - 1));
        return *it;
    }
    // A joint of the drawing, or nullptr when there is none.
    const ConnectionConstraint* anyJoint() {
        std::vector<const ConnectionConstraint*> joints;
        for (const Constraint* c : aimedAt().constraints()) {
            if (c->kind() == ConstraintKind::connection) {
                joints.push_back(static_cast<const ConnectionConstraint*>(c));
            }
        }
        if (joints.empty()) return nullptr;
        return joints[static_cast<std::size_t>(uniform(0, static_cast<int>(joints.size()) - 1))];
    }

  private:
    std::mt19937 random_;
};

}  // namespace orlek::test
