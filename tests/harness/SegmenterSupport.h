#pragma once

#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/Point.h"
#include "stroke/Stroke.h"
#include "stroke/StrokePieces.h"
#include "stroke/StrokeSegmenter.h"

namespace orlek::test {

// A stroke as the controller records it: press at the first position, one
// motion to each further position, release at the last one.
inline Stroke drawnStroke(const std::vector<Point>& positions) {
    Stroke stroke;
    if (positions.empty()) return stroke;
    Point previous = positions.front();
    Point current = positions.front();
    stroke.appendSegment(previous, current);  // the press
    for (std::size_t i = 1; i < positions.size(); ++i) {
        previous = current;
        current = positions[i];
        stroke.appendSegment(previous, current);
    }
    stroke.appendSegment(current, current);  // the release
    return stroke;
}

inline Stroke strokeOf(std::initializer_list<Point> points) {
    Stroke stroke;
    for (const Point& p : points) stroke.append(p);
    return stroke;
}

struct LineEnds {
    Point p1, p2;
    friend bool operator==(const LineEnds&, const LineEnds&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const LineEnds& line) {
    return out << "(" << line.p1.x << "," << line.p1.y << ")-(" << line.p2.x << "," << line.p2.y
               << ")";
}

// Takes every queued line.
inline std::vector<LineEnds> takeLines(StrokeSegmenter& segmenter) {
    std::vector<LineEnds> lines;
    while (auto line = segmenter.nextLine()) lines.push_back({line->p1(), line->p2()});
    return lines;
}

// The split phase exactly as described, driven through the pieces'
// tests: a scan for every corner position and a walk for every test. The
// reference the faster phase is checked against.
inline CornerList splitStepByStep(const StrokePieces& pieces, float tolerance) {
    CornerList corners = pieces.extremePoints();
    auto current = std::next(corners.begin());
    std::size_t from = pieces.findPointNode(0, corners.front());
    std::size_t to = pieces.findPointNode(from, *current);
    while (current != corners.end()) {
        if (pieces.getPointPos(corners, current, from, to, tolerance, false)) {
            if (++current == corners.end()) break;
            from = to;
            to = pieces.findPointNode(to, *current);
        } else {
            --current;
            to = pieces.findPointNode(from, *current);
        }
    }
    return corners;
}

}  // namespace orlek::test
