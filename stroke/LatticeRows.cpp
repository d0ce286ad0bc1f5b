// Sums of |residual| by lattice groups. Each residual is evaluated as
// (m - p/q) dx + (w/q + b) in floating point; that value rises (or falls)
// with dx along a group and with w across groups for a fixed line, rounding
// included, so binary searches find where it leaves a small band around 0.
// Outside the band the sign is certain and the group's exact integer sums
// give the residuals' sum; inside it each residual is bounded by the band.
#include "stroke/LatticeRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stroke/SortedBlocks.h"

namespace orlek {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();
// p and q stay below these so that p dx and q dy fit 64 bits for any dx, dy
// of int32 coordinates less an int32 origin.
constexpr std::int64_t largestP = std::int64_t{1} << 21;
constexpr std::int64_t largestQ = std::int64_t{1} << 20;
// Continued fraction terms looked at, at most.
constexpr int convergentLimit = 40;

}  // namespace

LatticeRows::LatticeRows(const std::vector<Point>& points, std::int64_t originX,
                         std::int64_t originY)
    : points_(points), originX_(originX), originY_(originY) {}

// Among the convergents of m, the slope whose band of groups near a line is
// expected to be thinnest: about 2 q (|m - p/q| + drift) D + 1 groups lie
// near a line of slope within drift of m, and never more than the range of
// w over the points.
LatticeRows::Slope LatticeRows::pickSlope(std::size_t from, std::size_t to, double m,
                                          double drift) const {
    std::int64_t minDx = 0, maxDx = 0;
    for (std::size_t i = from; i < to; ++i) {
        const std::int64_t dx = points_[i].x - originX_;
        minDx = std::min(minDx, dx);
        maxDx = std::max(maxDx, dx);
    }
    const auto reach = static_cast<double>(std::max(-minDx, maxDx));
    const auto qLimit = static_cast<std::int64_t>(
        std::min<std::size_t>(largestQ, std::max<std::size_t>(to - from, 1)));

    Slope best{0, 1};
    double bestCost = std::numeric_limits<double>::infinity();
    const auto consider = [&](Slope slope) {
        std::int64_t minW = std::numeric_limits<std::int64_t>::max();
        std::int64_t maxW = std::numeric_limits<std::int64_t>::min();
        for (std::size_t i = from; i < to; ++i) {
            const std::int64_t w =
                slope.p * (points_[i].x - originX_) - slope.q * (points_[i].y - originY_);
            minW = std::min(minW, w);
            maxW = std::max(maxW, w);
        }
        const double groups = static_cast<double>(maxW) - static_cast<double>(minW) + 1.0;
        const double error =
            std::fabs(m - static_cast<double>(slope.p) / static_cast<double>(slope.q));
        const double near = 2.0 * static_cast<double>(slope.q) * (error + drift) * reach + 1.0;
        const double cost = std::min(groups, near);
        if (cost < bestCost) {
            bestCost = cost;
            best = slope;
        }
    };
    consider({0, 1});

    double x = m;
    std::int64_t h1 = 1, h2 = 0, k1 = 0, k2 = 1;
    for (int term = 0; term < convergentLimit && std::isfinite(x); ++term) {
        const double a = std::floor(x);
        if (!(std::fabs(a) <= static_cast<double>(largestP))) break;
        const auto ai = static_cast<std::int64_t>(a);
        const std::int64_t h = ai * h1 + h2;
        const std::int64_t k = ai * k1 + k2;
        if (k > qLimit || h > largestP || h < -largestP) break;
        if (!(h == 0 && k == 1)) consider({h, k});
        h2 = h1;
        h1 = h;
        k2 = k1;
        k1 = k;
        const double fraction = x - a;
        if (!(fraction > 0.0)) break;
        x = 1.0 / fraction;
    }
    return best;
}

void LatticeRows::rebuild(std::size_t from, std::size_t to, double m, double drift) {
    built_ = true;
    from_ = from;
    to_ = from;
    slope_ = pickSlope(from, to, m, drift);
    minDx_ = std::numeric_limits<std::int64_t>::max();
    maxDx_ = std::numeric_limits<std::int64_t>::min();
    maxAbsDy_ = 0;
    if (blocks_.empty()) blocks_.emplace_back();
    liveBlocks_ = 1;
    Block& all = blocks_.front();
    all.sorted.clear();
    for (std::size_t i = from; i < to; ++i) {
        account(i);
        const std::int64_t dx = points_[i].x - originX_;
        const std::int64_t dy = points_[i].y - originY_;
        all.sorted.push_back({slope_.p * dx - slope_.q * dy, dx});
    }
    to_ = to;
    std::sort(all.sorted.begin(), all.sorted.end(),
              [](const Entry& a, const Entry& b) { return a.w != b.w ? a.w < b.w : a.dx < b.dx; });
    finishBlock(all);
}

void LatticeRows::account(std::size_t position) {
    const std::int64_t dx = points_[position].x - originX_;
    minDx_ = std::min(minDx_, dx);
    maxDx_ = std::max(maxDx_, dx);
    maxAbsDy_ = std::max(maxAbsDy_, std::abs(points_[position].y - originY_));
}

void LatticeRows::finishBlock(Block& block) const {
    const std::size_t count = block.sorted.size();
    block.prefixX.resize(count + 1);
    block.prefixY.resize(count + 1);
    block.prefixX[0] = 0;
    block.prefixY[0] = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Entry& entry = block.sorted[k];
        // w = p dx - q dy, so dy comes back exactly.
        const std::int64_t dy = (slope_.p * entry.dx - entry.w) / slope_.q;
        block.prefixX[k + 1] = block.prefixX[k] + entry.dx;
        block.prefixY[k + 1] = block.prefixY[k] + dy;
    }
}

void LatticeRows::extend(std::size_t to) {
    for (; to_ < to; ++to_) insert(to_);
}

void LatticeRows::insert(std::size_t position) {
    account(position);
    const std::int64_t dx = points_[position].x - originX_;
    const std::int64_t dy = points_[position].y - originY_;
    const auto before = [](const Entry& a, const Entry& b) {
        return a.w != b.w ? a.w < b.w : a.dx < b.dx;
    };
    insertIntoSortedBlocks(blocks_, liveBlocks_, merged_, Entry{slope_.p * dx - slope_.q * dy, dx},
                           before, [this](Block& block) { finishBlock(block); });
}

double LatticeRows::scale(double m, double b) const {
    return std::fabs(m) * static_cast<double>(std::max(-minDx_, maxDx_)) +
           static_cast<double>(maxAbsDy_) + std::fabs(b);
}

LatticeRows::Answer LatticeRows::sum(double m, double b) const {
    const auto qd = static_cast<double>(slope_.q);
    const double ratio = static_cast<double>(slope_.p) / qd;
    const double e = m - ratio;
    const auto minDx = static_cast<double>(minDx_);
    const auto maxDx = static_cast<double>(maxDx_);
    const double reach = std::max(-minDx, maxDx);
    // The evaluated residual differs from the exact one by a few roundings
    // of terms no larger than these; beyond the band its sign is the exact
    // one's, and within it the exact residual is below twice the band.
    const double bound = (std::fabs(m) + 3.0 * std::fabs(ratio)) * reach +
                         static_cast<double>(maxAbsDy_) + std::fabs(b);
    const double band = 64.0 * epsilon * bound + std::numeric_limits<double>::min();

    const double lowSlope = std::min(e * minDx, e * maxDx);
    const double highSlope = std::max(e * minDx, e * maxDx);
    const auto offset = [&](std::int64_t w) { return static_cast<double>(w) / qd + b; };

    Int128 sideX = 0;
    Int128 sideY = 0;
    Int128 sideN = 0;
    std::size_t sided = 0;
    std::size_t near = 0;
    std::size_t groups = 0;
    for (std::size_t live = 0; live < liveBlocks_; ++live) {
        const Block& block = blocks_[live];
        const auto& sorted = block.sorted;
        const auto& px = block.prefixX;
        const auto& py = block.prefixY;
        const auto below = [&](std::size_t lo, std::size_t hi, int sign) {
            // sign -1: the points lie below the line; +1: above.
            const Int128 x = px[hi] - px[lo];
            const Int128 y = py[hi] - py[lo];
            const auto n = static_cast<Int128>(hi - lo);
            if (sign > 0) {
                sideX += x;
                sideY += y;
                sideN += n;
            } else {
                sideX -= x;
                sideY -= y;
                sideN -= n;
            }
            sided += hi - lo;
        };
        const auto first = sorted.begin();
        // Groups wholly below the band, then wholly above it.
        const auto negativeEnd = static_cast<std::size_t>(
            std::partition_point(
                first, sorted.end(),
                [&](const Entry& entry) { return highSlope + offset(entry.w) < -band; }) -
            first);
        const auto positiveStart = static_cast<std::size_t>(
            std::partition_point(
                first + static_cast<std::ptrdiff_t>(negativeEnd), sorted.end(),
                [&](const Entry& entry) { return !(lowSlope + offset(entry.w) > band); }) -
            first);
        below(0, negativeEnd, -1);
        below(positiveStart, sorted.size(), +1);
        for (std::size_t start = negativeEnd; start < positiveStart;) {
            ++groups;
            const std::int64_t w = sorted[start].w;
            const auto groupBegin = first + static_cast<std::ptrdiff_t>(start);
            const auto groupEnd =
                std::partition_point(groupBegin, first + static_cast<std::ptrdiff_t>(positiveStart),
                                     [w](const Entry& entry) { return entry.w == w; });
            const double c = offset(w);
            const auto value = [&](const Entry& entry) {
                return e * static_cast<double>(entry.dx) + c;
            };
            // Sorted by dx, the values rise with it when e >= 0, fall when
            // e < 0: the points below the band come first in one case, last
            // in the other.
            std::size_t lowEnd, highStart;
            const bool rising = e >= 0.0;
            const auto split1 = std::partition_point(groupBegin, groupEnd, [&](const Entry& entry) {
                return rising ? value(entry) < -band : value(entry) > band;
            });
            const auto split2 = std::partition_point(split1, groupEnd, [&](const Entry& entry) {
                return rising ? !(value(entry) > band) : !(value(entry) < -band);
            });
            lowEnd = static_cast<std::size_t>(split1 - first);
            highStart = static_cast<std::size_t>(split2 - first);
            const auto groupStop = static_cast<std::size_t>(groupEnd - first);
            below(start, lowEnd, rising ? -1 : +1);
            below(highStart, groupStop, rising ? +1 : -1);
            near += highStart - lowEnd;
            start = groupStop;
        }
    }
    const double sideSum = m * static_cast<double>(sideX) - static_cast<double>(sideY) +
                           b * static_cast<double>(sideN);
    // A point within the band adds between 0 and twice the band.
    const double nearSum = static_cast<double>(near) * band;
    const double sideScale = scale(m, b);
    Answer answer;
    answer.sum = sideSum + nearSum;
    answer.error =
        epsilon * (8.0 * sideScale * static_cast<double>(sided) + 4.0 * std::fabs(answer.sum)) +
        2.0 * nearSum;
    answer.groups = groups;
    return answer;
}

}  // namespace orlek
