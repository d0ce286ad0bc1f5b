#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace orlek {

// Results of the adjustments are computed in wider types and brought back
// into the 32-bit canvas range here, so far-dragged lines never overflow.

inline std::int32_t clampToInt32(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : (value > high ? high : value));
}

// An integral-valued real clamped to the range; NaN gives 0.
inline std::int32_t integralToInt32(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) return 0;
    if (value <= low) return std::numeric_limits<std::int32_t>::min();
    if (value >= high) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// Truncation toward zero, clamped to the range.
inline std::int32_t truncateToInt32(double value) {
    return integralToInt32(std::trunc(value));
}

}  // namespace orlek
