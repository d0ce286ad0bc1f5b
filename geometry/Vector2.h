#pragma once

#include <cmath>

#include "graphics/Point.h"

namespace orlek {

// A point or a direction in the plane with real coordinates: what fitting
// and turning lines work in before the result is rounded onto the pixels.
struct Vector2 {
    double x = 0.0;
    double y = 0.0;
};

inline Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator*(Vector2 a, double k) {
    return {a.x * k, a.y * k};
}
inline double dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
// The z of the cross product: positive when b turns left of a.
inline double cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double norm(Vector2 a) {
    return std::hypot(a.x, a.y);
}
inline Vector2 toVector(Point p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

}  // namespace orlek
