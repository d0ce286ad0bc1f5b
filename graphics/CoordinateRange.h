#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace orlek {

// The one way back into the 32-bit canvas range: coordinates are computed in
// wider types and clamped here, so far-dragged lines never overflow or wrap.

constexpr std::int32_t clampToInt32(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : (value > high ? high : value));
}

// a + b, saturated at the range (both 32-bit values, so the sum is exact).
constexpr std::int32_t saturatedSum(std::int64_t a, std::int64_t b) {
    return clampToInt32(a + b);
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

// Truncation toward zero, clamped to the range first, since converting an
// out-of-range real is undefined; NaN gives 0.
inline std::int32_t truncateToInt32(double value) {
    return integralToInt32(std::trunc(value));
}

}  // namespace orlek
