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
// goes and of every line whose record is about to change; such a line is
// read again when the facts are next asked, after the change.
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
    // The object's record is about to change: a line's length or selection.
    // Anything not added as a line is ignored.
    void willChange(GraphicObject& object);

    // The lines whose length() lies within [low, high], in no order.
    void linesOfLength(double low, double high, std::vector<Line*>& out) const;
    // The selected lines, in no order.
    const std::vector<Line*>& selectedLines() const {
        refresh();
        return selected_;
    }
    // The joints (connection constraints) added and not removed.
    std::size_t jointCount() const { return jointCount_; }

  private:
    using Lengths = std::multimap<double, Line*>;
    struct Entry {
        Lengths::iterator place;  // among the lengths
        bool stale = false;       // listed in stale_, to be read again
    };

    // Reads the lines about to change since the last question again.
    void refresh() const;
    void noteSelection(Line& line) const;

    // Every line by its length, as last read. Read again on questions, so
    // kept mutable.
    mutable Lengths lengths_;
    mutable std::unordered_map<const GraphicObject*, Entry> lines_;
    mutable std::vector<Line*> selected_;
    // Lines told of since the last question; a line gone since is no
    // longer in lines_ and is passed over.
    mutable std::vector<Line*> stale_;
    std::size_t jointCount_ = 0;
};

}  // namespace orlek
