#include "stroke/StrokeSegmenter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "graphics/CoordinateRange.h"
#include "stroke/FigureRefinement.h"
#include "stroke/LeastSquaresSums.h"
#include "support/Trace.h"
#include "support/TraceTexts.h"

namespace orlek {

namespace {

// Largest |coordinate| among the stroke's points, from its bounds.
std::int64_t largestCoordinate(const Stroke& stroke) {
    const std::int64_t bounds[] = {stroke.minX(), stroke.minY(), stroke.maxX(), stroke.maxY()};
    std::int64_t bound = 0;
    for (const std::int64_t b : bounds) bound = std::max(bound, b < 0 ? -b : b);
    return bound;
}

const RecognitionSwitches defaultSwitches;

}  // namespace

StrokeSegmenter::StrokeSegmenter(const RecognizerParameters& parameters)
    : parameters_(parameters), switches_(&defaultSwitches) {}

StrokeSegmenter::~StrokeSegmenter() = default;

void StrokeSegmenter::segment(const Stroke& stroke) {
    pieces_ = StrokePieces(stroke);
    if (auto line = fitStraightLine(stroke, parameters_.straightTolerance)) {
        lineQueue_.push(std::move(line));
    } else {
        const std::size_t earlier = lineQueue_.size();
        findComplexLines();
        if (switches_->refined) refineQueuedLines(earlier);
    }
}

void StrokeSegmenter::refineQueuedLines(std::size_t earlier) {
    // Lines a caller left in the queue stay in front, untouched.
    std::vector<std::unique_ptr<Line>> before;
    while (before.size() < earlier) before.push_back(lineQueue_.pop());
    std::vector<std::unique_ptr<Line>> lines;
    while (auto line = lineQueue_.pop()) lines.push_back(std::move(line));
    // The pieces are consecutive: each starts where the one before ends.
    std::vector<Point> polyline;
    for (const auto& line : lines) polyline.push_back(line->p1());
    if (!lines.empty()) polyline.push_back(lines.back()->p2());

    if (const auto figure = refineClosedFigure(pieces_.points(), polyline)) {
        // The sides reuse the pieces' lines; the pieces left over are dropped.
        const std::vector<Point>& corners = figure->corners;
        lines.resize(corners.size());
        for (auto& line : lines) {
            if (!line) line = std::make_unique<Line>(Point{}, Point{});
        }
        for (std::size_t i = 0; i < corners.size(); ++i) {
            lines[i]->setEndpoint(1, corners[i]);
            lines[i]->setEndpoint(2, corners[(i + 1) % corners.size()]);
        }
    }
    for (auto& line : before) lineQueue_.push(std::move(line));
    for (auto& line : lines) lineQueue_.push(std::move(line));
}

std::unique_ptr<Line> StrokeSegmenter::nextLine() {
    return lineQueue_.pop();
}

StrokePieces::StrokePieces(const Stroke& stroke)
    : points_(stroke.points()), coordinateBound_(largestCoordinate(stroke)) {}

std::unique_ptr<Line> fitStraightLine(const Stroke& stroke, float tolerance) {
    // The fit is made relative to the integer centre of the bounding box.
    const std::int64_t cx = (std::int64_t{stroke.maxX()} + stroke.minX()) / 2;
    const std::int64_t cy = (std::int64_t{stroke.maxY()} + stroke.minY()) / 2;
    const std::vector<Point>& points = stroke.points();

    const LeastSquaresSums sums = LeastSquaresSums::over(
        points.data(), points.data() + points.size(), cx, cy, largestCoordinate(stroke));

    if (sums.allShareOneX()) {
        // No slope to fit, and no tolerance to test: the box is the line.
        trace() << traceText::verticalLine;
        return std::make_unique<Line>(Point{stroke.minX(), stroke.minY()},
                                      Point{stroke.maxX(), stroke.maxY()});
    }

    // Single precision, as every recorded fit was made. The numerator and the
    // (positive) denominator stay below 2^127, so neither conversion overflows.
    const float m =
        static_cast<float>(sums.slopeNumerator()) / static_cast<float>(sums.slopeDenominator());
    const float inverseCount = 1.0f / static_cast<float>(points.size());
    const float b =
        (static_cast<float>(sums.sumY) - m * static_cast<float>(sums.sumX)) * inverseCount;
    const float theta = std::atan(m);
    trace() << traceText::fitSlope << m << traceText::fitTimesX << traceText::fitPlus << b;

    const float k = 1.0f / std::sqrt(m * m + 1.0f);
    float distanceSum = 0.0f;
    for (const Point& p : points) {
        const auto dx = static_cast<float>(p.x - cx);
        const auto dy = static_cast<float>(p.y - cy);
        distanceSum += std::fabs(m * dx - dy + b) * k;
    }
    const float meanDistance = distanceSum * inverseCount;
    if (!(meanDistance < tolerance)) return nullptr;

    // Centred on the box, as long as its diagonal; cos(theta) > 0, so endpoint
    // 1 is the end with the larger x.
    const auto width = static_cast<double>(std::int64_t{stroke.maxX()} - stroke.minX());
    const auto height = static_cast<double>(std::int64_t{stroke.maxY()} - stroke.minY());
    const double half = 0.5 * std::sqrt(width * width + height * height);
    const double alongX = half * std::cos(static_cast<double>(theta));
    const double alongY = half * std::sin(static_cast<double>(theta));
    const auto centreX = static_cast<double>(cx);
    const auto centreY = static_cast<double>(cy);
    return std::make_unique<Line>(
        Point{truncateToInt32(centreX + alongX), truncateToInt32(centreY + alongY)},
        Point{truncateToInt32(centreX - alongX), truncateToInt32(centreY - alongY)});
}

}  // namespace orlek
