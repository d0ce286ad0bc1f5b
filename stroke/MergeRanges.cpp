// Fast answers for the merge phase's ranges. The mean distance is the one
// answer that no prefix sum gives: it sums absolute values. Points well to
// one side of the line contribute a linear term, summed exactly from prefix
// sums over the points sorted by their residual against a reference line
// (the line of an earlier test of the same run); only the points near the
// line, where the side is in doubt, are visited one by one. The result then
// differs from the walk's only by rounding, and the walk is repeated
// whenever that rounding could show.
#include "stroke/MergeRanges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include "stroke/SortedBlocks.h"

namespace orlek {

namespace {

// A run of merges is indexed once its walks have covered its range this
// many times: then sorting it costs less than what is left to walk.
constexpr std::size_t indexWorthWalks = 16;
// Scans and sums go point by point until they have walked the stroke this
// many times over; then the tables are built, which costs about as much.
constexpr std::size_t tableWorthWalks = 8;
// The index is sorted again at the current line when more than this share
// of the range had to be visited one by one.
constexpr std::size_t revisitShare = 8;

// Points visited one by one since the last sort, in lengths of the range,
// that make sorting again at the current line worth it.
constexpr std::size_t sortWorthVisits = 2;

// Sorting again this many times in a row gives the run up to walking.
constexpr std::size_t maximumResorts = 2;

constexpr double epsilon = std::numeric_limits<double>::epsilon();

// A value as a stream prints it by default (six significant digits, %g),
// without the stream and its allocation.
std::array<char, 32> printed(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", value);
    return text;
}

bool occursBefore(const auto& a, const auto& b) {
    return std::tie(a.x, a.y, a.position) < std::tie(b.x, b.y, b.position);
}

}  // namespace

MergeRanges::MergeRanges(const std::vector<Point>& points, std::int64_t originX,
                         std::int64_t originY, std::int64_t coordinateBound)
    : points_(points),
      originX_(originX),
      originY_(originY),
      coordinateBound_(coordinateBound),
      lattice_(points, originX, originY) {}

void MergeRanges::spendWalking(std::size_t steps) {
    walked_ += steps;
    if (walked_ > tableWorthWalks * points_.size()) buildTables();
}

void MergeRanges::buildTables() {
    tablesBuilt_ = true;
    const std::size_t n = points_.size();
    prefixX_.resize(n + 1);
    prefixY_.resize(n + 1);
    prefixXY_.resize(n + 1);
    prefixXX_.resize(n + 1);
    occurrences_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Int128 dx = points_[i].x - originX_;
        const Int128 dy = points_[i].y - originY_;
        prefixX_[i + 1] = prefixX_[i] + dx;
        prefixY_[i + 1] = prefixY_[i] + dy;
        prefixXY_[i + 1] = prefixXY_[i] + dx * dy;
        prefixXX_[i + 1] = prefixXX_[i] + dx * dx;
        occurrences_.push_back({points_[i].x, points_[i].y, i});
    }
    std::sort(occurrences_.begin(), occurrences_.end(),
              [](const Occurrence& a, const Occurrence& b) { return occursBefore(a, b); });
}

std::size_t MergeRanges::firstAtOrAfter(std::size_t start, Point point) {
    const std::size_t n = points_.size();
    if (!tablesBuilt_) {
        std::size_t i = start;
        while (i < n && !(points_[i] == point)) ++i;
        spendWalking(i - start);
        return i;
    }
    const auto found = std::lower_bound(
        occurrences_.begin(), occurrences_.end(), Occurrence{point.x, point.y, start},
        [](const Occurrence& a, const Occurrence& b) { return occursBefore(a, b); });
    if (found == occurrences_.end() || found->x != point.x || found->y != point.y) return n;
    return found->position;
}

LeastSquaresSums MergeRanges::sums(std::size_t from, std::size_t to) {
    if (!tablesBuilt_) {
        spendWalking(to - from);
        return LeastSquaresSums::over(points_.data() + from, points_.data() + to, originX_,
                                      originY_, coordinateBound_);
    }
    return {static_cast<Int128>(to - from), prefixX_[to] - prefixX_[from],
            prefixY_[to] - prefixY_[from], prefixXY_[to] - prefixXY_[from],
            prefixXX_[to] - prefixXX_[from]};
}

double MergeRanges::walkedMeanDistance(std::size_t from, std::size_t to, double m, double b,
                                       double norm) const {
    return walkMeanDistance(points_.data() + from, points_.data() + to, originX_, originY_, m, b,
                            norm);
}

double MergeRanges::meanDistance(std::size_t from, std::size_t to, double m, double b, double norm,
                                 double tolerance) {
    // A run walks until its walks have cost several sorts of its range: most
    // runs end after a test or two, and only a run that goes on is worth an
    // index.
    if (from != runFrom_) {
        runFrom_ = from;
        runWalked_ = 0;
        resorts_ = 0;
        runIndexed_ = false;
        byLattice_ = false;
        lattice_.forget();
        previousM_ = m;
    }
    const double drift = std::fabs(m - previousM_);
    previousM_ = m;
    // Points that lie on the line in whole rows (a digital straight line has
    // a third or a half of its pixels on the fitted line) stay near it
    // whatever the line does: when sorting again does not help, the run
    // turns to the lattice groups, and when they do not help either, walks.
    if (!byLattice_ && resorts_ > maximumResorts) {
        byLattice_ = true;
        resorts_ = 0;
    }
    // Once indexed, a run stays indexed as it grows: taking in the new
    // points costs less than walking the range again.
    if ((!runIndexed_ && runWalked_ < indexWorthWalks * (to - from)) || resorts_ > maximumResorts ||
        to - from > std::numeric_limits<std::uint32_t>::max()) {
        indexed_ = false;
        lattice_.forget();
        runWalked_ += to - from;
        return walkedMeanDistance(from, to, m, b, norm);
    }
    runIndexed_ = true;
    ++indexedAnswers_;
    double sum = 0.0;
    double error = 0.0;
    double scale = 0.0;
    if (byLattice_) {
        ++latticeAnswers_;
        latticeSum(from, to, m, b, drift, sum, error);
        scale = lattice_.scale(m, b);
    } else {
        indexedSum(from, to, m, b, sum, error);
        const double maxAbsDx = static_cast<double>(std::max(-minDx_, maxDx_));
        scale = std::fabs(m) * maxAbsDx + static_cast<double>(maxAbsDy_) + std::fabs(b);
    }

    // What separates the walk's result from the exact mean: each term's
    // rounding, about 3 eps of the size of its parts, and the running sum's,
    // eps of the sum per addition. Bounded twice over for safety.
    const auto n = static_cast<double>(to - from);
    const double sumError = error + epsilon * (8.0 * n * scale + 4.0 * n * std::fabs(sum));
    const double estimate = sum / norm / n;
    const double meanError = 2.0 * (sumError / norm / n) + 8.0 * epsilon * std::fabs(estimate);
    const double low = estimate - meanError;
    const double high = estimate + meanError;
    const bool decided = high < tolerance || low >= tolerance;
    if (decided && printed(low) == printed(high)) return estimate;
    ++fallbacks_;
    return walkedMeanDistance(from, to, m, b, norm);
}

void MergeRanges::latticeSum(std::size_t from, std::size_t to, double m, double b, double drift,
                             double& sum, double& error) {
    if (lattice_.covers(from, to)) {
        lattice_.extend(to);
    } else {
        lattice_.rebuild(from, to, m, drift);
        groupsSinceSort_ = 0;
    }
    const LatticeRows::Answer answer = lattice_.sum(m, b);
    sum = answer.sum;
    error = answer.error;
    // Many groups near the line: the line has turned away from the slope
    // the groups were made for.
    groupsSinceSort_ += answer.groups;
    if (answer.groups * revisitShare > to - from) {
        lattice_.rebuild(from, to, m, drift);
        groupsSinceSort_ = 0;
        ++resorts_;
    } else {
        resorts_ = 0;
        if (groupsSinceSort_ > sortWorthVisits * (to - from)) {
            lattice_.rebuild(from, to, m, drift);
            groupsSinceSort_ = 0;
        }
    }
}

MergeRanges::Residual MergeRanges::residualOf(std::size_t position) const {
    const Point& p = points_[position];
    const auto dx = static_cast<double>(p.x - originX_);
    const auto dy = static_cast<double>(p.y - originY_);
    return {referenceM_ * dx - dy + referenceB_, static_cast<std::uint32_t>(position - indexFrom_)};
}

void MergeRanges::finishBlock(Block& block) const {
    block.prefixX.assign(block.sorted.size() + 1, 0);
    block.prefixY.assign(block.sorted.size() + 1, 0);
    for (std::size_t k = 0; k < block.sorted.size(); ++k) {
        const Point& p = points_[indexFrom_ + block.sorted[k].offset];
        block.prefixX[k + 1] = block.prefixX[k] + (p.x - originX_);
        block.prefixY[k + 1] = block.prefixY[k] + (p.y - originY_);
    }
}

void MergeRanges::insert(std::size_t position) {
    const std::int64_t dx = points_[position].x - originX_;
    minDx_ = std::min(minDx_, dx);
    maxDx_ = std::max(maxDx_, dx);
    maxAbsDy_ = std::max(maxAbsDy_, std::abs(points_[position].y - originY_));
    const auto byValue = [](const Residual& a, const Residual& b) { return a.value < b.value; };
    insertIntoSortedBlocks(blocks_, liveBlocks_, merged_, residualOf(position), byValue,
                           [this](Block& block) { finishBlock(block); });
}

void MergeRanges::rebuild(std::size_t from, std::size_t to, double m, double b) {
    indexed_ = true;
    visitedSinceSort_ = 0;
    indexFrom_ = from;
    indexTo_ = to;
    referenceM_ = m;
    referenceB_ = b;
    minDx_ = std::numeric_limits<std::int64_t>::max();
    maxDx_ = std::numeric_limits<std::int64_t>::min();
    maxAbsDy_ = 0;
    if (blocks_.empty()) blocks_.emplace_back();
    liveBlocks_ = 1;
    Block& all = blocks_.front();
    all.sorted.clear();
    for (std::size_t i = from; i < to; ++i) {
        const std::int64_t dx = points_[i].x - originX_;
        minDx_ = std::min(minDx_, dx);
        maxDx_ = std::max(maxDx_, dx);
        maxAbsDy_ = std::max(maxAbsDy_, std::abs(points_[i].y - originY_));
        all.sorted.push_back(residualOf(i));
    }
    referenceScale_ = std::fabs(m) * static_cast<double>(std::max(-minDx_, maxDx_)) +
                      static_cast<double>(maxAbsDy_) + std::fabs(b);
    std::sort(all.sorted.begin(), all.sorted.end(),
              [](const Residual& x, const Residual& y) { return x.value < y.value; });
    finishBlock(all);
}

void MergeRanges::indexedSum(std::size_t from, std::size_t to, double m, double b, double& sum,
                             double& error) {
    if (!indexed_ || indexFrom_ != from || to < indexTo_) {
        rebuild(from, to, m, b);
    } else {
        for (; indexTo_ < to; ++indexTo_) insert(indexTo_);
        // The reference's rounding bound covers the points taken in since.
        referenceScale_ =
            std::max(referenceScale_,
                     std::fabs(referenceM_) * static_cast<double>(std::max(-minDx_, maxDx_)) +
                         static_cast<double>(maxAbsDy_) + std::fabs(referenceB_));
    }
    const auto minDx = static_cast<double>(minDx_);
    const auto maxDx = static_cast<double>(maxDx_);
    const double scale =
        std::fabs(m) * std::max(-minDx, maxDx) + static_cast<double>(maxAbsDy_) + std::fabs(b);

    // A point whose residual against the reference line lies beyond `window`
    // is on the same side of the current line: the two residuals differ by
    // (m - m0) dx + (b - b0), largest at one end of the range's dx, and the
    // stored ones by their rounding.
    const double dm = m - referenceM_;
    const double db = b - referenceB_;
    const double shift = std::max(std::fabs(dm * minDx + db), std::fabs(dm * maxDx + db));
    const double window =
        shift * (1.0 + 8.0 * epsilon) +
        4.0 * epsilon * (std::fabs(dm) * std::max(-minDx, maxDx) + std::fabs(db)) +
        4.0 * epsilon * referenceScale_ + std::numeric_limits<double>::min();

    Int128 sideX = 0;
    Int128 sideY = 0;
    double sideN = 0.0;
    std::size_t sided = 0;
    double nearSum = 0.0;
    std::size_t visited = 0;
    for (std::size_t live = 0; live < liveBlocks_; ++live) {
        const Block& block = blocks_[live];
        const auto& sorted = block.sorted;
        const auto lowEnd = static_cast<std::size_t>(
            std::lower_bound(sorted.begin(), sorted.end(), -window,
                             [](const Residual& r, double v) { return r.value < v; }) -
            sorted.begin());
        const auto highStart = static_cast<std::size_t>(
            std::upper_bound(sorted.begin(), sorted.end(), window,
                             [](double v, const Residual& r) { return v < r.value; }) -
            sorted.begin());
        // Below the window: negative residuals; above it: positive ones.
        const std::size_t count = sorted.size();
        sideX += (block.prefixX[count] - block.prefixX[highStart]) - block.prefixX[lowEnd];
        sideY += (block.prefixY[count] - block.prefixY[highStart]) - block.prefixY[lowEnd];
        sideN += static_cast<double>(count - highStart) - static_cast<double>(lowEnd);
        sided += lowEnd + (count - highStart);
        for (std::size_t k = lowEnd; k < highStart; ++k) {
            const Point& p = points_[indexFrom_ + sorted[k].offset];
            const auto dx = static_cast<double>(p.x - originX_);
            const auto dy = static_cast<double>(p.y - originY_);
            nearSum += std::fabs(m * dx - dy + b);
        }
        visited += highStart - lowEnd;
    }
    const double sideSum = m * static_cast<double>(sideX) - static_cast<double>(sideY) + b * sideN;
    sum = sideSum + nearSum;
    const auto near = static_cast<double>(visited);
    error = epsilon * (8.0 * scale * static_cast<double>(sided) + 4.0 * scale * near +
                       2.0 * near * nearSum + 4.0 * std::fabs(sum));
    // Sorted again at the current line when one answer visited too many
    // points, or all answers since the last sort visited as many as a sort
    // costs: the line drifts slowly from the reference as the run grows.
    visitedSinceSort_ += visited;
    if (visited * revisitShare > to - from) {
        rebuild(from, to, m, b);
        ++resorts_;
    } else {
        resorts_ = 0;
        if (visitedSinceSort_ > sortWorthVisits * (to - from)) rebuild(from, to, m, b);
    }
}

}  // namespace orlek
