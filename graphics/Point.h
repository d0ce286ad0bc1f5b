#pragma once

#include <cstdint>

#include "graphics/CoordinateRange.h"

namespace orlek {

// An integer canvas pixel; y grows downwards. Off-canvas and negative
// values are legal: lines may be dragged past the edge.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(std::int32_t px, std::int32_t py) : x(px), y(py) {}

    constexpr void set(std::int32_t px, std::int32_t py) {
        x = px;
        y = py;
    }
    constexpr void assign(const Point& other) { *this = other; }
    // Moves the point by a drag delta. Saturates at the 32-bit range, so that
    // endless dragging can never wrap a coordinate round.
    constexpr void add(const Point& delta) {
        x = saturatedSum(x, delta.x);
        y = saturatedSum(y, delta.y);
    }

    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// Component-wise difference a - b, saturated like Point::add.
constexpr Point operator-(const Point& a, const Point& b) {
    return Point{saturatedSum(a.x, -static_cast<std::int64_t>(b.x)),
                 saturatedSum(a.y, -static_cast<std::int64_t>(b.y))};
}

// Component-wise sum, saturated like Point::add.
constexpr Point operator+(const Point& a, const Point& b) {
    return Point{saturatedSum(a.x, b.x), saturatedSum(a.y, b.y)};
}

}  // namespace orlek
