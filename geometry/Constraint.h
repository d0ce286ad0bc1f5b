#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/DrawingList.h"
#include "geometry/GraphicObject.h"
#include "geometry/Shape.h"
#include "graphics/Point.h"

namespace orlek {

class Line;

enum class ConstraintKind : std::int32_t {
    connection = 1,
    parallel = 2,
    equalLength = 3,
    horizontal = 4,
    vertical = 5,
    perpendicular = 6,
    collinear = 7,
    pointOnLine = 8,
};

// One recognised relation between lines. Refers to its lines, never owns
// them; lives in the drawing's constraint list while it is attached.
class Constraint : public GraphicObject, public DrawingListHook<Constraint> {
  public:
    // What endpointOf and endpointOfObject report for a line that is not
    // part of the constraint; never an endpoint number.
    static constexpr std::int32_t notMyLine = -2;
    static constexpr std::int32_t notMyObject = -3;

    ~Constraint() override;

    ConstraintKind kind() const { return kind_; }
    Line* lineA() const { return lineA_; }
    Line* lineB() const { return lineB_; }

    // Lists this constraint in its line's (or both lines') constraint list;
    // detach() takes it out again.
    void attach();
    void detach();

    // lineB for lineA, otherwise lineA (also for a line that is not part of it).
    Line* otherLine(const Line* line) const;
    Line* otherObject(const GraphicObject* object) const;
    // Connection constraints only: the endpoint number of the given line.
    std::int32_t endpointOf(const Line* line) const;
    std::int32_t endpointOfObject(const GraphicObject* object) const;
    std::int32_t connectionType() const { return connectionType_; }
    // Where the marker is hit, as a record keeps it (see ConstraintMarker):
    // (0,0) twice for the kinds without a marker, which ignore setAnchors.
    virtual std::pair<Point, Point> anchors() const { return {}; }
    virtual void setAnchors(Point, Point) {}

    // Marks the constraint enforced (1) or not (0); the drawing hears of it.
    void setApplied(std::int32_t value) {
        if (value == applied) return;
        recordWillChange();
        applied = value;
    }

    // Scratch marks of the scene (enforced, broken, seen by a walk); applied
    // is set through setApplied, invalid through Drawing::markInvalid.
    std::int32_t applied = 0;
    std::int32_t invalid = 0;
    std::int32_t visited = 0;

  protected:
    Constraint(ConstraintKind kind, Line* a, Line* b);

    std::int32_t endA_ = 0;
    std::int32_t endB_ = 0;
    std::int32_t connectionType_ = 0;

  private:
    friend class Shape;
    using Position = Shape::ConstraintList::iterator;
    // Where this constraint sits in each list it is attached to, so that a
    // line with thousands of constraints detaches one in O(1).
    void recordAttachment(Shape* shape, Position position);
    // Takes this constraint out of the shape's list wherever it sits there.
    // Allocates nothing: it runs in destructors.
    void releaseAttachments(Shape* shape, Shape::ConstraintList& list) noexcept;

    ConstraintKind kind_;
    Line* lineA_;
    Line* lineB_;
    std::vector<std::pair<Shape*, Position>> attachments_;
};

}  // namespace orlek
