// The lines of a long stroke that touch each other, found through a grid of
// their endpoints rather than by comparing every pair.
#include "scene/StrokeContacts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace orlek {

namespace {

// Grid cell of a coordinate: cells as wide as the tolerance, so two points
// closer than it lie in the same or neighbouring cells.
std::int64_t cellOf(std::int32_t coordinate, std::int64_t cellSize) {
    const std::int64_t c = coordinate;
    return c >= 0 ? c / cellSize : -((-c + cellSize - 1) / cellSize);
}

std::uint64_t cellKey(std::int64_t cx, std::int64_t cy) {
    // Cells of int32 coordinates fit 32 bits each.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cy);
}

bool closerThan(Point a, Point b, double tolerance) {
    const auto dx = static_cast<double>(std::int64_t{a.x} - b.x);
    const auto dy = static_cast<double>(std::int64_t{a.y} - b.y);
    return std::sqrt(dx * dx + dy * dy) < tolerance;
}

}  // namespace

std::vector<std::vector<std::size_t>> laterTouchingLines(const std::vector<Line*>& lines,
                                                         double tolerance) {
    const auto cellSize =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(tolerance)));
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> grid;
    grid.reserve(lines.size() * 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const Point& p : {lines[i]->p1(), lines[i]->p2()}) {
            auto& cell = grid[cellKey(cellOf(p.x, cellSize), cellOf(p.y, cellSize))];
            if (cell.empty() || cell.back() != i) cell.push_back(i);
        }
    }

    std::vector<std::vector<std::size_t>> later(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto& partners = later[i];
        if (i + 1 < lines.size()) partners.push_back(i + 1);
        const Point ends[] = {lines[i]->p1(), lines[i]->p2()};
        for (const Point& p : ends) {
            const std::int64_t cx = cellOf(p.x, cellSize);
            const std::int64_t cy = cellOf(p.y, cellSize);
            for (std::int64_t gx = cx - 1; gx <= cx + 1; ++gx) {
                for (std::int64_t gy = cy - 1; gy <= cy + 1; ++gy) {
                    const auto cell = grid.find(cellKey(gx, gy));
                    if (cell == grid.end()) continue;
                    for (const std::size_t j : cell->second) {
                        if (j <= i + 1) continue;
                        const Line* other = lines[j];
                        for (const Point& q : {other->p1(), other->p2()}) {
                            if (closerThan(p, q, tolerance)) {
                                partners.push_back(j);
                                break;
                            }
                        }
                    }
                }
            }
        }
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    }
    return later;
}

}  // namespace orlek
