#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/GraphicObject.h"
#include "geometry/Line.h"

namespace orlek {

// What the drawing knows of its objects beyond where they lie (that is the
// spatial index's): each line by its length, the selected lines, and how
// many joints it holds. The drawing tells it of every object that comes or
// goes and of every line whose record may have changed.
//
// Not owning: the objects belong to the drawing, which takes them out here
// before they go. The facts go with the contents they describe when the
// drawing sets them aside, and hear nothing until they are put back, which
// holds because nothing changes objects set aside.
class DrawingFacts {
  public:
    DrawingFacts() = default;
    DrawingFacts(const DrawingFacts&) = delete;
    DrawingFacts& operator=(const DrawingFacts&) = delete;

    void add(Line& line);
    void add(const Constraint& constraint);
    void remove(Line& line);
    void remove(const Constraint& constraint);
    void clear();
    // The object's record may have changed: a line's length or selection.
    // Anything not added as a line is ignored.
    void recordChanged(GraphicObject& object);

    // The lines whose length() lies within [low, high], in no order.
    void linesOfLength(double low, double high, std::vector<Line*>& out) const;
    // The selected lines, in no order.
    const std::vector<Line*>& selectedLines() const { return selected_; }
    // The joints (connection constraints) added and not removed.
    std::size_t jointCount() const { return jointCount_; }

  private:
    using Lengths = std::multimap<double, Line*>;

    void noteSelection(Line& line);

    // Every line by its length, as last told.
    Lengths lengths_;
    // Each line's place among the lengths.
    std::unordered_map<const GraphicObject*, Lengths::iterator> lines_;
    std::vector<Line*> selected_;
    std::size_t jointCount_ = 0;
};

}  // namespace orlek
