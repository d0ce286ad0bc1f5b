#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "geometry/GraphicObject.h"
#include "graphics/LineColor.h"

namespace orlek {

class Constraint;

// A drawable with a style, a label and the constraints attached to it.
// Every virtual operation has a neutral default; Line overrides them.
class Shape : public GraphicObject {
  public:
    // Longest label kept, in bytes; longer text is cut at a character boundary.
    static constexpr std::size_t maxLabelBytes = 299;

    using ConstraintList = std::list<Constraint*>;

    ~Shape() override;

    virtual std::uint32_t endpointDistance(Point q);
    // The endpoint (1 or 2) a press at q grabs, or 0; changes nothing.
    virtual int endpointGrabbedAt(Point q) const;
    // Records endpointGrabbedAt(q) for takeGrabbedEndpoint; true when not 0.
    virtual bool isNearEndpoint(Point q);
    virtual void translate(Point delta);
    virtual void moveEndpoint(int which, Point delta);
    virtual void setEndpoint(int which, Point p);
    virtual Point* endpoint(int which);
    virtual Point* otherEndpoint(int which);

    void setWidth(std::uint8_t width) {
        const std::uint8_t kept = width == 0 ? 1 : width;
        if (kept == width_) return;
        recordWillChange();
        width_ = kept;
        placeChanged();
    }
    std::uint8_t width() const { return width_; }
    void setColor(LineColor color) {
        if (color == color_) return;
        recordWillChange();
        color_ = color;
        looksChanged();
    }
    LineColor color() const { return color_; }
    const std::string& label() const { return label_; }
    void setLabel(std::string_view text);
    // Which endpoint the last endpointDistance or isNearEndpoint picked (0,
    // 1, 2); resets it.
    std::uint8_t takeGrabbedEndpoint();

    // Attached constraints in attach order; not owned. The same constraint
    // attached twice is listed twice; removeConstraint removes every copy.
    // addConstraint lists it before `before` (at the end when nullptr or not
    // listed).
    void addConstraint(Constraint* constraint, const Constraint* before = nullptr);
    // Lists it at a place of this shape's list, found by the caller.
    void addConstraint(Constraint* constraint, ConstraintList::const_iterator at);
    void removeConstraint(Constraint* constraint);
    const ConstraintList& constraints() const { return constraints_; }

    // Scratch marks of the scene's walks; the shape itself never reads them.
    std::int32_t groupMark = 0;
    std::int32_t walkMark = 0;
    std::int32_t moved = 0;

  protected:
    std::uint8_t grabbedEndpoint_ = 0;

  private:
    LineColor color_{};
    std::uint8_t width_ = 1;
    std::string label_;
    ConstraintList constraints_;
};

// Cuts text to at most maxBytes bytes without splitting a UTF-8 character.
std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace orlek
