#pragma once

#include "geometry/DrawingList.h"
#include "geometry/Measures.h"
#include "geometry/Shape.h"

namespace orlek {

// A straight segment from endpoint 1 (p1) to endpoint 2 (p2).
class Line : public Shape, public DrawingListHook<Line> {
  public:
    // Hit radius of isNear and isNearEndpoint, in pixels (Chebyshev).
    static constexpr std::uint32_t hitRadius = 4;

    Line(Point a, Point b) : p1_(a), p2_(b) {}

    // The line and its label, then the grab squares when selected.
    void draw(Painter& painter) override;
    // The line and its label only, as a picture of the drawing shows it.
    void drawInk(Painter& painter) const;
    std::uint32_t distanceTo(Point q) const override;
    bool isNear(Point q) const override;
    std::uint32_t endpointDistance(Point q) override;
    int endpointGrabbedAt(Point q) const override;
    bool isNearEndpoint(Point q) override;
    void translate(Point delta) override;
    void moveEndpoint(int which, Point delta) override;
    void setEndpoint(int which, Point p) override;
    Point* endpoint(int which) override;
    Point* otherEndpoint(int which) override;

    const Point& p1() const { return p1_; }
    const Point& p2() const { return p2_; }
    double angle() const { return segmentAngle(p1_, p2_); }
    double length() const { return segmentLength(p1_, p2_); }
    Point midpoint() const { return segmentMidpoint(p1_, p2_); }

  private:
    void drawGrabSquares(Painter& painter) const;

    Point p1_;
    Point p2_;
};

}  // namespace orlek
